#pragma once
// Something thrown by the player: launched along the stage in the player's facing from the
// ProjectileSpawnPos marker under the weapon bone (UnitAnimator.SpawnProjectile), it delivers
// the carried weapon's attack to the enemies it passes through, and only to them (walls, props
// and the player are flown through). Its template decides gravity and lifetime; every template
// carries a TimeToLive so misses do not pile up.
//
// Without an attack record (thrown while unarmed) it strikes nothing.

#include <memory>

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/UnitLinks.h"

namespace game {

class Projectile : public engine::Component, public ProjectileLink {
    FB_COMPONENT(Projectile, engine::Component)
public:
    float speed = 10.0f;
    DIRECTION direction{};
    bool destroyOnHit = false;
    engine::PrefabRef EffectOnSpawn;
    int hits = 0;  // damaging contacts so far

    // The attack to deliver; shared with the weapon it came from.
    void SetDamage(std::shared_ptr<DamageObject> d) { damage = std::move(d); }
    const std::shared_ptr<DamageObject>& Damage() const { return damage; }

    void LaunchDirection(DIRECTION d) override { direction = d; }
    void LaunchDamage(std::shared_ptr<DamageObject> attack) override { SetDamage(std::move(attack)); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<Projectile>& t);

private:
    std::shared_ptr<DamageObject> damage;
};

// Marks where projectiles leave the hand.
class ProjectileSpawnPos : public engine::Component {
    FB_COMPONENT(ProjectileSpawnPos, engine::Component)
public:
    static void describe(engine::TypeBuilder<ProjectileSpawnPos>&) {}
};

}  // namespace game
