#pragma once
// How the animator bridge on a unit's model reaches the fighting logic on the unit's root.
// Clip events arrive at the model (UnitAnimator.Ready, Check4Hit, SpawnProjectile); the bridge
// looks these interfaces up among the components of the model's parent and calls them:
//
//   PlayerCombat implements PlayerCombatLink   (the player's route)
//   EnemyAI implements EnemyAILink             (the enemies' route, through EnemyActions;
//                                               also how the player's side reads an enemy)
//   Projectile implements ProjectileLink       (templates spawned by SpawnProjectile)
//
// Keeping the contract here lets the bridge be built, run and tested before those components
// exist; a unit without them only gets the bridge's log lines.

#include <memory>

#include "platform/core/World.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/UnitState.h"

namespace game {

// What a projectile launched by the player is given.
struct ProjectileLaunch {
    engine::Transform* weaponBone = nullptr;  // null when the scene set none
    DIRECTION direction{};                     // the player's attack facing
    // The carried weapon's record; null when unarmed. Shared: the projectile keeps it after the
    // weapon broke.
    std::shared_ptr<DamageObject> weaponAttack;
};

class PlayerCombatLink {
public:
    virtual ~PlayerCombatLink() = default;
    // The attack clip ended (or a state announced its end): chain or return to IDLE.
    virtual void Ready() = 0;
    // The attack clip's blow lands now.
    virtual void CheckForHit() = 0;
    virtual ProjectileLaunch GetProjectileLaunch() = 0;
};

class EnemyAILink {
public:
    virtual ~EnemyAILink() = default;
    virtual void Ready() = 0;
    virtual void CheckForHit() = 0;
    // ---- what the player's grab and throw ask of an enemy (no-ops for stand-ins) ----
    // Taken hold of by `holder`: true when the enemy lets itself be held (it is reeling).
    virtual bool TakeHold(engine::GameObject* /*holder*/) { return false; }
    virtual void LetGo() {}
    // Thrown towards `dir`: it takes `blow` and strikes every enemy it flies into with `impact`.
    virtual void Thrown(DIRECTION /*dir*/, DamageObject& /*blow*/, DamageObject& /*impact*/) {}
    virtual bool IsHeld() const { return false; }
    // The enemy's state now (the player's ground attacks look for one lying on the ground).
    virtual UNITSTATE currentState() const = 0;
    // Stops the enemy's decisions for good (the player is gone).
    virtual void stopDeciding() = 0;
};

class ProjectileLink {
public:
    virtual ~ProjectileLink() = default;
    // The flight direction, from the player's facing.
    virtual void LaunchDirection(DIRECTION direction) = 0;
    // Replaces the projectile's own attack by the carried weapon's (shared, not copied).
    virtual void LaunchDamage(std::shared_ptr<DamageObject> attack) = 0;
};

}  // namespace game
