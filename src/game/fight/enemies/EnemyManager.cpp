#include "game/fight/enemies/EnemyManager.h"

#include <algorithm>

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/FightRules.h"
#include "game/base/Difficulty.h"
#include "platform/core/ClassWide.h"

namespace game {

std::vector<engine::Ref<engine::GameObject>>& EnemyManager::enemyList = EnemyRoster::enemyList;
std::vector<engine::Ref<engine::GameObject>>& EnemyManager::activeEnemies = EnemyRoster::activeEnemies;
FB_CLASS_WIDE(EnemyManager::onReinforcement, engine::Event<engine::GameObject*>)

namespace {
constexpr int kDefaultMaxAttackers = 3;

// The running scene's rules: its wave system, found by the interface it offers.
const FightRules* findRules(engine::World& world) { return world.FindObjectOfType<FightRules>(); }
}  // namespace

EnemyAI* EnemyManager::aiOf(const engine::Ref<engine::GameObject>& entry) {
    engine::GameObject* go = entry.get();
    return go ? go->GetComponent<EnemyAI>() : nullptr;
}

void EnemyManager::getActiveEnemies() { EnemyRoster::Rebuild(); }

bool EnemyManager::HasWaveSystem(engine::World& world) { return findRules(world) != nullptr; }

int EnemyManager::maxAttackersIn(engine::World& world) {
    const FightRules* rules = findRules(world);
    const int limit = rules ? rules->maxAttackers() : kDefaultMaxAttackers;
    // The difficulty adds or takes attackers, never below one (a limit of 0 keeps its meaning).
    if (limit <= 0) return limit;
    return std::max(1, limit + CurrentScale(world.prefs()).attackers);
}

int EnemyManager::MaxEnemyAttacking() {
    for (const auto& entry : enemyList)
        if (engine::GameObject* go = entry.get()) return maxAttackersIn(go->world());
    return kDefaultMaxAttackers;
}

void EnemyManager::SetEnemyTactics() {
    getActiveEnemies();
    if (activeEnemies.empty()) return;
    // One look-up per distribution: the scene does not change while it runs.
    SetEnemyTactics(maxAttackersIn(activeEnemies.front()->world()));
}

void EnemyManager::SetEnemyTactics(int maxAttackers) {
    for (size_t i = 0; i < activeEnemies.size(); ++i)
        if (EnemyAI* ai = aiOf(activeEnemies[i]))
            ai->enemyTactic = static_cast<int>(i) < maxAttackers ? ENEMYTACTIC::ENGAGE : ENEMYTACTIC::KEEPMEDIUMDISTANCE;
}

void EnemyManager::RemoveEnemyFromList(engine::GameObject* g) {
    std::erase_if(enemyList, [g](const engine::Ref<engine::GameObject>& e) { return e.get() == g; });
    SetEnemyTactics();
}

void EnemyManager::setAgressive(engine::GameObject* enemy) {
    if (!enemy) return;
    if (auto* ai = enemy->GetComponent<EnemyAI>()) ai->enemyTactic = ENEMYTACTIC::ENGAGE;
    getActiveEnemies();
    // The hit enemy swaps places with an attacker: the first other one that is engaging makes
    // room, so the limit holds however many of those hanging back are hit in turn. With no
    // attackers allowed (a limit of 0) every enemy that is hit fights back and nobody makes room.
    const int limit = activeEnemies.empty() ? kDefaultMaxAttackers : maxAttackersIn(activeEnemies.front()->world());
    int engaging = 0;
    for (const auto& entry : activeEnemies)
        if (EnemyAI* ai = aiOf(entry); ai && !ai->isDead && ai->enemyTactic == ENEMYTACTIC::ENGAGE) ++engaging;
    if (limit <= 0 || engaging <= limit) return;
    for (const auto& entry : activeEnemies) {
        if (entry.get() == enemy) continue;
        EnemyAI* other = aiOf(entry);
        if (!other || other->enemyTactic != ENEMYTACTIC::ENGAGE) continue;
        other->enemyTactic = ENEMYTACTIC::KEEPMEDIUMDISTANCE;
        break;
    }
}

void EnemyManager::ForceEnemyTactic(ENEMYTACTIC tactic) {
    getActiveEnemies();
    for (const auto& entry : activeEnemies)
        if (EnemyAI* ai = aiOf(entry)) ai->enemyTactic = tactic;
}

void EnemyManager::DisableAllEnemyAIs() {
    getActiveEnemies();
    for (const auto& entry : activeEnemies)
        if (EnemyAI* ai = aiOf(entry)) ai->enableAI = false;
}

void EnemyManager::PlayerHasDied() { EnemyRoster::PlayerHasDied(); }

void EnemyManager::Reinforce(engine::GameObject* enemy) {
    if (!enemy) return;
    if (!onReinforcement.empty()) onReinforcement.Raise(enemy);
}

void EnemyManager::PruneEnemyList() {
    std::erase_if(enemyList, [](const engine::Ref<engine::GameObject>& e) { return !e; });
}

int EnemyManager::EngagedCount() {
    int n = 0;
    for (const auto& entry : enemyList)
        if (EnemyAI* ai = aiOf(entry); ai && entry->activeSelf() && !ai->isDead && ai->enemyTactic == ENEMYTACTIC::ENGAGE)
            ++n;
    return n;
}

}  // namespace game
