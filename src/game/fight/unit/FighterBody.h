#pragma once
// The body every fighter shares, the player's and the enemies' alike: the flight of a knockdown
// in its three phases (lifted while still on the ground, rising, falling back), each waiting for
// the body at most kKnockdownPhaseLimit, so a body pinned on a ledge or resting on another one
// still lands; the probe for ground under a capsule; and the facing along the street.
//
// The stage runs along world X. A fighter's root looks along world Z: the enemies' roots look
// along +Z times the facing value, the player's along -Z times it (see Direction.h).

#include <functional>

#include "game/fight/unit/Direction.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"

namespace game {

inline constexpr float kKnockdownPhaseLimit = 2.0f;

struct KnockdownFlight {
    engine::Vector3 push;                               // the velocity it is lifted off with
    std::function<bool()> grounded;                     // the body's own ground probe
    std::function<void(engine::Vector3)> setVelocity;   // applied at the next fixed step
    std::function<float()> verticalSpeed;
    std::function<void()> falling;                      // the top of the flight is past
    std::function<void()> eachStepInTheAir;             // may be empty
    bool liftInTheAir = false;  // a body already off the ground (a juggle) is pushed once
};

// The three phases; ends once the body is on the ground again (or every phase timed out).
engine::Routine FlyKnockedDown(engine::Component& owner, KnockdownFlight flight);

// Whether a capsule's bottom, down to `reach` below it, touches anything on `ground`.
bool CapsuleOnGround(engine::World& world, const engine::CapsuleCollider& capsule, engine::LayerMask ground,
                     float reach);

enum class FacingRule { Enemy = 1, Player = -1 };
// Turns `root` to look along the street by `dir`; a facing of 0 (never set) leaves it.
void FaceAlongStreet(engine::Transform& root, DIRECTION dir, FacingRule rule);

}  // namespace game
