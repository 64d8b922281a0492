#include "game/base/Difficulty.h"

#include "game/base/PrefKeys.h"

namespace game {

namespace {
// Easy gives a longer look at every wind-up, softer blows, one attacker fewer and two more hits
// before a break-out; Hard the other way, within the telegraph's floor (see EnemyActions).
constexpr DifficultyScale kScales[] = {
    {0.6f, 1.3f, -1, 2},
    {1.0f, 1.0f, 0, 0},
    {1.35f, 0.8f, 1, -1},
};
}  // namespace

DIFFICULTY CurrentDifficulty(const engine::Prefs& prefs) {
    const int stored = prefs.GetInt(PrefKeys::kDifficulty);
    if (stored < 1 || stored > 3) return DIFFICULTY::NORMAL;
    return static_cast<DIFFICULTY>(stored - 1);
}

void SetDifficulty(engine::Prefs& prefs, DIFFICULTY d) {
    prefs.SetInt(PrefKeys::kDifficulty, static_cast<int>(d) + 1);
}

const DifficultyScale& ScaleFor(DIFFICULTY d) {
    const int i = static_cast<int>(d);
    return kScales[i >= 0 && i <= 2 ? i : 1];
}

const char* DifficultyLabel(DIFFICULTY d) {
    switch (d) {
        case DIFFICULTY::EASY: return "EASY";
        case DIFFICULTY::HARD: return "HARD";
        default: return "NORMAL";
    }
}

}  // namespace game
