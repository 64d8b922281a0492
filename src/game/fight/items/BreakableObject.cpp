/*
 * Answers a blow on a prop with a sound, its remains and perhaps an item, then removes the prop if
 * it is set to go. Each of these steps depends on its own field, so an empty one is passed over
 * without stopping the rest. The position is read once, so the sound, the remains and the item
 * share one place.
 */
#include "game/fight/items/BreakableObject.h"

#include "game/base/GlobalAudioPlayer.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace game {

FB_REGISTER_COMPONENT(BreakableObject)

void BreakableObject::describe(engine::TypeBuilder<BreakableObject>& t) {
    t.field("hitSFX", &BreakableObject::hitSFX).names("sound")
        .field("destroyedGO", &BreakableObject::destroyedGO)
        .field("orientToImpactDir", &BreakableObject::orientToImpactDir)
        .field("spawnItem", &BreakableObject::spawnItem)
        .field("spawnChance", &BreakableObject::spawnChance)
        .field("destroyOnHit", &BreakableObject::destroyOnHit);
}

void BreakableObject::Start() { gameObject().SetLayer("DestroyableObject"); }

HitOutcome BreakableObject::Hit(DamageObject& DO) {
    const engine::Vector3 at = transform().position();
    if (!hitSFX.empty()) GlobalAudioPlayer::PlaySFXAtPosition(hitSFX, at);
    if (destroyedGO) {
        engine::GameObject* broken = Instantiate(destroyedGO, at, engine::Quaternion::identity());
        if (broken && orientToImpactDir && DO.inflictor) {
            // Remains look along forward when the attacker stands to the right or at the same x,
            // and the opposite way when it stands to the left.
            const float s = DO.inflictor->transform().position().x >= at.x ? 1.0f : -1.0f;
            broken->transform().SetRotation(
                engine::Quaternion::LookRotation(engine::Vector3::forward() * s, engine::Vector3::up()));
        }
    }
    // The comparison is strict, so a chance of 0 releases nothing even on a roll of 0.
    if (spawnItem && spawnChance > static_cast<float>(engine::Random::Range(0, 100))) {
        if (engine::GameObject* item = Instantiate(spawnItem, at, engine::Quaternion::identity()))
            if (auto* body = item->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, kItemUpSpeed, 0});
    }
    if (destroyOnHit) Destroy(&gameObject());
    return HitOutcome::Landed;
}

}  // namespace game
