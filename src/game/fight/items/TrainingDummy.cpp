/*
 * Reacts to blows without losing health: Hit counts them, plays the animation, sounds and
 * particles, and stores a push that the next FixedUpdate gives to the body.
 */
#include "game/fight/items/TrainingDummy.h"

#include "game/base/GlobalAudioPlayer.h"
#include "platform/physics/Rigidbody.h"

namespace game {

FB_REGISTER_COMPONENT(TrainingDummy)

void TrainingDummy::describe(engine::TypeBuilder<TrainingDummy>& t) {
    t.field("HitSound", &TrainingDummy::HitSound).names("sound")
        .field("Particles", &TrainingDummy::Particles)
        .field("hitsTaken", &TrainingDummy::hitsTaken);
}

void TrainingDummy::Start() { animator = GetComponentInChildren<engine::Animator>(); }

HitOutcome TrainingDummy::Hit(DamageObject& DO) {
    // Without an animator the blow is refused before it is counted or heard.
    if (!animator) return HitOutcome::Ignored;
    ++hitsTaken;
    animator->SetTrigger("Hit");
    GlobalAudioPlayer::PlaySFXAtPosition(HitSound, transform().position());
    // The blow's own sound too, as every struck unit plays it: a jab and a finisher sound apart.
    GlobalAudioPlayer::PlaySFXAtPosition(DO.hitSFX, transform().position() + engine::Vector3::up());
    if (engine::GameObject* from = DO.inflictor.get()) {
        const float s = from->transform().position().x < transform().position().x ? -1.0f : 1.0f;
        // The two minus signs cancel for an attacker on the left: s = -1 and a force of 3 give +3,
        // a push to the right, away from it.
        push = engine::Vector3::right() * (s * -DO.knockBackForce);
    }
    for (const auto& p : Particles)
        if (p) p->Play();
    return HitOutcome::Landed;
}

void TrainingDummy::FixedUpdate() {
    if (push.sqrMagnitude() == 0) return;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(push);
    // Cleared so that each push is applied once; a second blow before this step replaces the first
    // push instead of adding to it.
    push = engine::Vector3::zero();
}

}  // namespace game
