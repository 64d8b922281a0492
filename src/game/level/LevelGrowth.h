#pragma once
// How a fighting level grows with the level number "Num": the settings asset LevelGrowth
// (assets/settings/LevelGrowth.json) holds one tier per step of the curve, each in force from
// its `fromLevel` up to the next tier's. The scene places enough enemies for the hardest tier;
// a tier says how many of them take part, of which kinds, and how tough they are.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace game {

struct LevelTier {
    FB_RECORD(LevelTier)
    int fromLevel = 1;
    int waves = 3;                   // waves fought, the leader's included (it is always the last)
    int enemiesPerWave = 2;          // at most, in each wave before the leader's
    int leaderGuards = 0;            // enemies beside the leader
    int maxAttackers = 0;            // how many engage at once; 0: as the scene says
    std::vector<std::string> kinds;  // the kinds that may appear; empty: every kind
    float health = 1.0f;             // factor on the hit points of the enemies
    float leaderHealth = 1.0f;       // factor on the leader's hit points
    float leaderSize = 1.0f;         // factor on the leader's size
    int defendBonus = 0;             // percentage points added to every enemy's block chance
    float attackIntervalScale = 1.0f;  // factor on the pause between attacks (below 1: faster)
    // Specialist kinds (templates "enemies/<kind>") that take the place of one placed enemy in
    // each wave before the leader's that keeps two or more, in turn; empty: none.
    std::vector<std::string> recruits;
    std::string leader;  // the leader's kind (template "enemies/<kind>"); empty: the one placed

    static void describe(engine::TypeBuilder<LevelTier>& t);
};

struct LevelGrowth {
    FB_RECORD(LevelGrowth)
    std::vector<LevelTier> tiers;  // by rising fromLevel

    // The tier in force at `level`: the last whose fromLevel it has reached (the first tier
    // below them all); null without tiers.
    const LevelTier* TierFor(int level) const;

    static constexpr const char* kAssetName = "LevelGrowth";
    static std::shared_ptr<const LevelGrowth> Load();
    static void describe(engine::TypeBuilder<LevelGrowth>& t);
};

}  // namespace game
