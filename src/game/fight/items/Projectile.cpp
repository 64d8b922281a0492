/*
 * Flies a player's throw along x and passes its attack to the enemies it touches. The launcher
 * supplies direction and damage through the setters, Start turns the direction into velocity and
 * rotation, and OnTriggerEnter delivers the blows.
 */
#include "game/fight/items/Projectile.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(Projectile)
FB_REGISTER_COMPONENT(ProjectileSpawnPos)

void Projectile::describe(engine::TypeBuilder<Projectile>& t) {
    t.field("speed", &Projectile::speed)
        .field("direction", &Projectile::direction)
        .field("destroyOnHit", &Projectile::destroyOnHit)
        .field("EffectOnSpawn", &Projectile::EffectOnSpawn)
        .field("hits", &Projectile::hits);
}

// The direction must be set before this runs: it is read here and not again, so a later change
// would not turn the flight.
void Projectile::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetVelocity({speed * static_cast<float>(FacingValue(direction)), 0, 0});
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
    transform().SetRotation(direction == DIRECTION::Right ? engine::Quaternion::Euler(0, 180, 0)
                                                          : engine::Quaternion::identity());
    Instantiate(EffectOnSpawn, transform().position(), engine::Quaternion::identity());
}

void Projectile::OnTriggerEnter(engine::Collider& other) {
    if (!damage || !other.gameObject().CompareTag("Enemy")) return;
    // Gone after its first blow, even when it touched two enemies in the same step.
    if (destroyOnHit && hits > 0) return;
    auto* target = FindDamagable<DamageObject>(other.gameObject());
    // An enemy object with nothing to damage does not count as a hit, so the projectile flies on.
    if (!target) return;
    // Counted before the outcome is known: a blow that does not land still uses up a projectile
    // with destroyOnHit, but adds nothing to the combo.
    ++hits;
    // A throw that lands counts in the thrower's chain and stops the scene like any blow.
    if (Strike(world(), *target, *damage) == HitOutcome::Landed)
        if (engine::GameObject* thrower = damage->inflictor.get())
            if (auto* combat = thrower->GetComponent<PlayerCombat>()) combat->countComboHit();
    if (destroyOnHit) Destroy(&gameObject());
}

}  // namespace game
