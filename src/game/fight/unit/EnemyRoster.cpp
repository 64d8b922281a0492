/*
 * Keeps the class-wide enemy lists, deriving the active one from the full one on request.
 */
#include "game/fight/unit/EnemyRoster.h"

#include "game/fight/unit/UnitLinks.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_CLASS_WIDE(EnemyRoster::enemyList, std::vector<engine::Ref<engine::GameObject>>)
FB_CLASS_WIDE(EnemyRoster::activeEnemies, std::vector<engine::Ref<engine::GameObject>>)

void EnemyRoster::Rebuild() {
    activeEnemies.clear();
    for (const auto& entry : enemyList)
        if (entry && entry->activeSelf()) activeEnemies.push_back(entry);
}

EnemyAILink* EnemyRoster::LinkOf(const engine::Ref<engine::GameObject>& entry) {
    engine::GameObject* go = entry.get();
    return go ? go->GetComponent<EnemyAILink>() : nullptr;
}

// Rebuilds first, since activeEnemies may be stale. Only enemyList is emptied; activeEnemies keeps
// its entries until the next Rebuild.
void EnemyRoster::PlayerHasDied() {
    Rebuild();
    for (const auto& entry : activeEnemies)
        if (EnemyAILink* ai = LinkOf(entry)) ai->stopDeciding();
    enemyList.clear();
}

}  // namespace game
