/*
 * Carries a thrown object from launch to the first contact that counts, where it strikes the
 * player or just breaks. Launch credits the thrower and sets the velocity; from then on
 * OnTriggerEnter decides when the flight ends. Enemies and other triggers leave it flying, and any
 * other contact ends in shatter.
 */
#include "game/fight/enemies/EnemyProjectile.h"

#include "game/base/GlobalAudioPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/unit/IDamagable.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyProjectile)

void EnemyProjectile::describe(engine::TypeBuilder<EnemyProjectile>& t) {
    t.field("speed", &EnemyProjectile::speed)
        .field("lift", &EnemyProjectile::lift)
        .field("attack", &EnemyProjectile::attack)
        .field("shatterEffect", &EnemyProjectile::shatterEffect)
        .field("shatterSFX", &EnemyProjectile::shatterSFX)
        .field("spent", &EnemyProjectile::spent);
}

// `attack` has to be filled in before this call: the thrower is written into it here, and a later
// copy would overwrite that.
void EnemyProjectile::Launch(float sign, engine::GameObject* thrower) {
    attack.inflictor = thrower;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetIsTrigger(true);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({sign * speed, lift, 0});
}

void EnemyProjectile::OnTriggerEnter(engine::Collider& other) {
    if (spent) return;
    engine::GameObject& hit = other.gameObject();
    if (hit.CompareTag("Enemy") || other.isTrigger()) return;  // its own side, and other triggers
    if (hit.CompareTag("Player")) {
        if (auto* target = FindDamagable<DamageObject>(hit)) Strike(world(), *target, attack);
    }
    shatter();
}

void EnemyProjectile::shatter() {
    // A further contact finds this set and returns, so one object strikes and shatters once.
    spent = true;
    GlobalAudioPlayer::PlaySFXAtPosition(shatterSFX, transform().position());
    Instantiate(shatterEffect, transform().position(), engine::Quaternion::identity());
    Destroy(&gameObject());
}

}  // namespace game
