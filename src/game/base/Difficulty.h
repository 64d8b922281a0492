#pragma once
// How hard the enemies fight, chosen on the settings screen and kept in the store. Normal is the
// game as its templates describe it; Easy and Hard scale what decides whether a watching player
// can answer a blow: how much it hurts, how long its wind-up shows, how many enemies swing at
// once and how many hits in a row an enemy flinches from before it breaks out.

#include "platform/data/Reflect.h"
#include "platform/store/Prefs.h"

namespace game {

enum class DIFFICULTY { EASY = 0, NORMAL = 1, HARD = 2 };

struct DifficultyScale {
    float damage = 1;     // factor on every enemy blow (rounded, at least 1 for a blow that hurt)
    float windUp = 1;     // factor on every enemy telegraph
    int attackers = 0;    // added to a level's attacker limit (never below 1)
    int hitStun = 0;      // added to an enemy's hit-stun limit (never below 1)
};

// The stored choice; Normal when none was made or the stored value is not one of the three.
DIFFICULTY CurrentDifficulty(const engine::Prefs& prefs);
void SetDifficulty(engine::Prefs& prefs, DIFFICULTY d);
const DifficultyScale& ScaleFor(DIFFICULTY d);
inline const DifficultyScale& CurrentScale(const engine::Prefs& prefs) { return ScaleFor(CurrentDifficulty(prefs)); }
// "EASY", "NORMAL", "HARD".
const char* DifficultyLabel(DIFFICULTY d);

}  // namespace game

FB_ENUM_NAMES(game::DIFFICULTY, {"EASY", 0}, {"NORMAL", 1}, {"HARD", 2})
