/*
 * Body helpers for fighters: a knockdown flight run in fixed steps, a ground probe and a turn
 * along the street.
 */
#include "game/fight/unit/FighterBody.h"

#include "platform/physics/Physics.h"

namespace game {

engine::Routine FlyKnockedDown(engine::Component& owner, KnockdownFlight f) {
    const auto step = [&owner] { return owner.time().fixedDeltaTime; };
    float waited = 0;
    if (f.liftInTheAir && !f.grounded()) f.setVelocity(f.push);
    // The push is written again each step until the body leaves the ground. Every phase has its
    // own time limit, so a body that never lifts or lands can't hang the routine.
    while (f.grounded() && waited < kKnockdownPhaseLimit) {
        f.setVelocity(f.push);
        co_await engine::NextFixedStep{};
        waited += step();
    }
    waited = 0;
    while (f.verticalSpeed() >= 0 && waited < kKnockdownPhaseLimit) {
        if (f.eachStepInTheAir) f.eachStepInTheAir();
        co_await engine::NextFixedStep{};
        waited += step();
    }
    if (f.falling) f.falling();
    waited = 0;
    while (!f.grounded() && waited < kKnockdownPhaseLimit) {
        if (f.eachStepInTheAir) f.eachStepInTheAir();
        co_await engine::NextFixedStep{};
        waited += step();
    }
}

bool CapsuleOnGround(engine::World& world, const engine::CapsuleCollider& capsule, engine::LayerMask ground,
                     float reach) {
    const engine::Bounds b = capsule.bounds();
    // The probe's lower sphere ends radius - reach below the feet: radius 0.3 and reach 0.2 probe
    // 0.1 under them.
    const engine::Vector3 bottom = b.center - engine::Vector3{0, b.extents.y - reach, 0};
    return engine::Physics::CheckCapsule(world, b.center, bottom, capsule.radius(), ground);
}

void FaceAlongStreet(engine::Transform& root, DIRECTION dir, FacingRule rule) {
    // An unset facing (0) would give LookRotation a zero forward, so the root keeps its rotation.
    if (dir != DIRECTION::Left && dir != DIRECTION::Right) return;
    const float sign = static_cast<float>(FacingValue(dir) * static_cast<int>(rule));
    root.SetRotation(engine::Quaternion::LookRotation(engine::Vector3::forward() * sign, engine::Vector3::up()));
}

}  // namespace game
