#pragma once
// The class-wide registry of the enemies of the running fight and the distributor of their
// tactics: the first MaxAttackers of the active enemies engage, the others hold the medium
// distance, and an enemy hit while hanging back swaps places with an attacker. It has no
// instances; its lists outlive scenes, so they hold weak handles: an entry whose object went
// with an unloaded scene reads as gone, never as freed memory.

#include <vector>

#include "game/fight/enemies/EnemyTactics.h"
#include "game/fight/unit/EnemyRoster.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game {

class EnemyAI;

class EnemyManager {
public:
    EnemyManager() = delete;

    // The roster's lists (game/fight/unit/EnemyRoster.h), under the names the enemy code uses.
    static std::vector<engine::Ref<engine::GameObject>>& enemyList;
    static std::vector<engine::Ref<engine::GameObject>>& activeEnemies;

    static void getActiveEnemies();
    static void SetEnemyTactics();
    // The distribution itself, over activeEnemies as last rebuilt: the first `maxAttackers`
    // engage, the others hold the medium distance.
    static void SetEnemyTactics(int maxAttackers);
    // The running scene's wave system's MaxAttackers, found by the FightRules it offers; 3 in a
    // fight without one (an arena) or without any enemy to find the running scene through.
    static int MaxEnemyAttacking();
    static void RemoveEnemyFromList(engine::GameObject* g);
    static void setAgressive(engine::GameObject* enemy);
    static void ForceEnemyTactic(ENEMYTACTIC tactic);
    static void DisableAllEnemyAIs();
    static void PlayerHasDied();
    // An enemy that joined the fight under way (a leader's helpers): announced on
    // onReinforcement, so the running wave counts it.
    static void Reinforce(engine::GameObject* enemy);
    static engine::Event<engine::GameObject*> onReinforcement;

    // Whether the running scene has a wave system (which hands out the tactics as waves start).
    static bool HasWaveSystem(engine::World& world);
    // Drops the entries whose objects no longer exist.
    static void PruneEnemyList();
    // How many active enemies have the tactic ENGAGE now.
    static int EngagedCount();

private:
    static EnemyAI* aiOf(const engine::Ref<engine::GameObject>& entry);
    static int maxAttackersIn(engine::World& world);
};

}  // namespace game
