/*
 * Trims a wave's enemy list to those still to be beaten, so that an empty list can stand for a
 * cleared wave.
 */
#include "game/level/EnemyWave.h"

#include <algorithm>

namespace game {

FB_REGISTER_RECORD(EnemyWave)

void EnemyWave::describe(engine::TypeBuilder<EnemyWave>& t) {
    t.field("WaveName", &EnemyWave::WaveName)
        .field("AreaCollider", &EnemyWave::AreaCollider)
        .field("EnemyList", &EnemyWave::EnemyList);
}

void EnemyWave::RemoveEnemyFromWave(engine::GameObject* g) {
    if (!g) return;
    auto it = std::find_if(EnemyList.begin(), EnemyList.end(), [g](const auto& e) { return e.get() == g; });
    // Takes out the first match only; an enemy listed twice keeps its second entry.
    if (it != EnemyList.end()) EnemyList.erase(it);
}

void EnemyWave::RemoveMissingEnemies() {
    std::erase_if(EnemyList, [](const auto& e) { return !e; });
}

}  // namespace game
