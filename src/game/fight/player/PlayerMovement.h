#pragma once
// Locomotion of the player in the fighting levels: walking and running along the stage, moving
// in depth, jumping with limited air control, landing with a short recovery, and turning the
// body towards its facing. It sits on the player's root beside UnitState, a Rigidbody and a
// CapsuleCollider; the model with its UnitAnimator is a child.
//
// It acts only while the unit state is one of its movement states and leaves the body alone in
// every other (attacks, hits, knockdown belong to the combat logic). All motion is a velocity
// written once per fixed step.
//
// Axes: the stage runs along world X. A direction input of +x (screen right) moves towards
// world -X, +y (screen up, into the level) towards world -Z. Facing Right turns the root's
// forward to world +Z, Left to world -Z.
//
// Input comes from the input manager's class-wide events, subscribed while enabled. The facing
// follows each direction event, so the body always faces the way it moves. The Run button runs
// while it is held; a double tap of a direction runs until the body stops.

#include <cstdint>
#include <string>
#include <vector>

#include "game/input/InputTypes.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/UnitAnimator.h"
#include "game/fight/unit/UnitState.h"

namespace game {

class PlayerMovement : public engine::Component {
    FB_COMPONENT(PlayerMovement, engine::Component)
public:
    engine::Ref<UnitAnimator> animator;  // looked up at start among this object and its children
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<UnitState> playerState;
    engine::Ref<engine::CapsuleCollider> capsule;
    float walkSpeed = 3.0f;
    float runSpeed = 6.0f;
    float ZSpeed = 1.5f;
    float JumpForce = 8.0f;
    bool AllowDepthJumping = false;
    float AirAcceleration = 3.0f;
    float AirMaxSpeed = 3.0f;
    float rotationSpeed = 15.0f;      // radians per second
    float jumpRotationSpeed = 30.0f;  // radians per second
    float lookAheadDistance = 0.2f;
    float landRecoveryTime = 0.1f;
    float landTime = 0;
    engine::LayerMask CollisionLayer;  // what counts as ground and as walls
    std::string jumpUpVoice;
    std::string jumpLandVoice;
    DIRECTION currentDirection{};  // 0 until the first facing is set: neither Left nor Right
    engine::Vector2 inputDirection;
    bool jumpInProgress = false;

    void SetDirection(DIRECTION dir);
    DIRECTION getCurrentDirection() const { return currentDirection; }
    void CancelJump() { jumpInProgress = false; }
    // Something in CollisionLayer overlaps the capsule's lower half, reaching 0.1 below the feet,
    // and some of it lies under the feet: a wall beside the body is not ground.
    bool IsGrounded() const;
    // One turning step towards the facing, at the ground or the jump rate.
    void TurnToCurrentDirection();
    void updateDirection() { TurnToCurrentDirection(); }

    void OnDirectionInputEvent(engine::Vector2 dir, bool doubleTapActive);
    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

    static void describe(engine::TypeBuilder<PlayerMovement>& t);

    // Stops the body for good: reached through the "Death" message of the health component, and
    // called by the endings that send no such message (red-light elimination, deadly objects).
    void Death();

private:
    bool inMovementState() const;
    UNITSTATE state() const { return playerState ? playerState->currentState : UNITSTATE::IDLE; }
    void setState(UNITSTATE s) {
        if (playerState) playerState->SetState(s);
    }
    void Jump();
    void HasLanded();
    void MoveGrounded();
    void MoveAirborne();
    // Something in CollisionLayer overlaps the capsule's lower half, reaching 0.1 below the feet.
    bool LowerBodyTouches() const;
    // A surface that faces up lies under the axis within the ground reach; its height in surfaceY.
    bool GroundBelow(float& surfaceY) const;
    // The horizontal way off an edge that the capsule hangs on by its round bottom (zero when it
    // hangs on none), and the push that carries the body off it.
    engine::Vector3 EdgeAway() const;
    void SlideOffEdge();
    // Something in CollisionLayer lies ahead in the direction of travel.
    bool WallInFront() const;
    engine::Vector3 velocity() const;
    void setVelocity(engine::Vector3 v);
    float capsuleRadius() const;

    bool isDead = false;
    bool JumpNextFixedUpdate = false;
    bool runHeld_ = false;  // the Run button is down
    float jumpDownwardsForce = 0.3f;
    std::vector<UNITSTATE> MovementStates{UNITSTATE::IDLE,     UNITSTATE::WALK, UNITSTATE::RUN,   UNITSTATE::JUMPING,
                                          UNITSTATE::JUMPKICK, UNITSTATE::LAND, UNITSTATE::DEFEND};
    // The direction given last, also while the body could not move, and whether the previous
    // fixed step could move it.
    engine::Vector2 heldDirection_;
    bool couldMove_ = true;
    uint64_t directionToken_ = 0;
    uint64_t actionToken_ = 0;
};

}  // namespace game
