#pragma once
// The enemies of the running fight, kept on the fighters' common floor so that both sides reach
// them by type: the enemy code fills the lists (EnemyManager, whose names they carry), the
// player's side reads each entry through EnemyAILink. Class-wide; the lists outlive scenes, so
// they hold weak handles: an entry whose object went with an unloaded scene reads as gone.

#include <vector>

#include "platform/core/World.h"

namespace game {

class EnemyAILink;

struct EnemyRoster {
    EnemyRoster() = delete;

    // Every enemy that has started and not died, in order of start.
    static std::vector<engine::Ref<engine::GameObject>> enemyList;
    // The entries of enemyList that still exist and are active themselves, as last rebuilt.
    static std::vector<engine::Ref<engine::GameObject>> activeEnemies;

    static void Rebuild();
    // The enemy logic of an entry; null once the entry is gone or has none.
    static EnemyAILink* LinkOf(const engine::Ref<engine::GameObject>& entry);
    // The player died or fell out: every active enemy stops deciding and the list empties.
    static void PlayerHasDied();
};

}  // namespace game
