#pragma once
// A standing target to practise on: each blow makes it reel (animator trigger "Hit"), sound (its
// own HitSound and the blow's hitSFX) and burst its particles, and pushes it away from the
// attacker at the blow's knockBackForce on the next fixed step. A blow without an attacker has
// no direction to push in.

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "game/fight/unit/IDamagable.h"

namespace game {

class TrainingDummy : public engine::Component, public IDamagable<DamageObject> {
    FB_COMPONENT(TrainingDummy, engine::Component)
public:
    std::string HitSound;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    int hitsTaken = 0;  // blows received since the scene started

    HitOutcome Hit(DamageObject& DO) override;

    void Start() override;
    void FixedUpdate() override;

    static void describe(engine::TypeBuilder<TrainingDummy>& t);

private:
    engine::Ref<engine::Animator> animator;
    engine::Vector3 push;
};

}  // namespace game
