/*
 * Registers the growth records, loads the curve from its asset and picks the tier for a level.
 * TierFor returns a pointer into tiers, so the loaded LevelGrowth must be kept alive while the
 * tier is used.
 */
#include "game/level/LevelGrowth.h"

#include "platform/data/Resources.h"

namespace game {

FB_REGISTER_RECORD(LevelTier)
FB_REGISTER_RECORD(LevelGrowth)

void LevelTier::describe(engine::TypeBuilder<LevelTier>& t) {
    t.field("fromLevel", &LevelTier::fromLevel)
        .field("waves", &LevelTier::waves)
        .field("enemiesPerWave", &LevelTier::enemiesPerWave)
        .field("leaderGuards", &LevelTier::leaderGuards)
        .field("maxAttackers", &LevelTier::maxAttackers)
        .field("kinds", &LevelTier::kinds)
        .field("health", &LevelTier::health)
        .field("leaderHealth", &LevelTier::leaderHealth)
        .field("leaderSize", &LevelTier::leaderSize)
        .field("defendBonus", &LevelTier::defendBonus)
        .field("attackIntervalScale", &LevelTier::attackIntervalScale)
        .field("recruits", &LevelTier::recruits)
        .field("leader", &LevelTier::leader);
}

void LevelGrowth::describe(engine::TypeBuilder<LevelGrowth>& t) { t.field("tiers", &LevelGrowth::tiers); }

const LevelTier* LevelGrowth::TierFor(int level) const {
    if (tiers.empty()) return nullptr;
    // With tiers from 1, 4 and 8, level 6 gets the one from 4; of equal fromLevel values the later
    // entry wins. A first tier that starts above the level is kept, as no lower one passes the
    // second test.
    const LevelTier* found = &tiers.front();
    for (const LevelTier& tier : tiers)
        if (tier.fromLevel <= level && tier.fromLevel >= found->fromLevel) found = &tier;
    return found;
}

std::shared_ptr<const LevelGrowth> LevelGrowth::Load() { return engine::Resources::Load<LevelGrowth>(kAssetName); }

}  // namespace game
