#include "game/fight/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "game/base/GlobalAudioPlayer.h"
#include "game/input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace game {

FB_REGISTER_COMPONENT(PlayerMovement)

namespace {
// The ground test reaches this far below the feet; the wall test starts this far above them.
constexpr float kGroundReach = 0.1f;
// Ground is looked for straight under the axis: a capsule carried by the round of its bottom
// rolls off, so only an edge under the axis holds the body. Rays around the axis, this far out
// as a fraction of the radius, find the edge a body hangs on instead.
constexpr float kEdgeReach = 0.8f;
// A body hanging on an edge by the round of its capsule is carried off it at this speed.
constexpr float kEdgeSlideSpeed = 2.0f;
// Surfaces whose normal points less upwards than this are walls, not ground (about 45 degrees).
constexpr float kMinGroundNormalY = 0.7f;
// Air movement counts as falling below this vertical speed.
constexpr float kFallingSpeed = 0.1f;

// Turns `current` towards `target` by at most `maxRadians`, keeping the length of `current`.
// Opposite directions turn about world up, so a body reversing its facing stays upright.
engine::Vector3 rotateTowards(engine::Vector3 current, engine::Vector3 target, float maxRadians) {
    using engine::Vector3;
    const float length = current.magnitude();
    if (length < 1e-6f || target.magnitude() < 1e-6f) return current;
    const Vector3 from = current / length;
    const Vector3 to = target.normalized();
    const float angle = std::acos(engine::Mathf::Clamp(Vector3::Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    Vector3 axis = Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) {
        axis = Vector3::ProjectOnPlane(Vector3::up(), from);
        if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::ProjectOnPlane(Vector3::right(), from);
    }
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(maxRadians * engine::Mathf::Rad2Deg, axis.normalized());
    return (turn * from) * length;
}

// Animator parameters, interned once: they are set every fixed step.
const engine::Name kFallingParam("Falling");
const engine::Name kJumpInProgressParam("JumpInProgress");
const engine::Name kJumpKickActiveParam("JumpKickActive");
const engine::Name kJumpUpParam("JumpUp");
const engine::Name kMovementSpeedParam("MovementSpeed");
const engine::Name kRunParam("Run");
const engine::Name kIsGroundedParam("isGrounded");
}  // namespace

void PlayerMovement::describe(engine::TypeBuilder<PlayerMovement>& t) {
    t.field("animator", &PlayerMovement::animator)
        .field("rb", &PlayerMovement::rb)
        .field("playerState", &PlayerMovement::playerState)
        .field("capsule", &PlayerMovement::capsule)
        .field("walkSpeed", &PlayerMovement::walkSpeed)
        .field("runSpeed", &PlayerMovement::runSpeed)
        .field("ZSpeed", &PlayerMovement::ZSpeed)
        .field("JumpForce", &PlayerMovement::JumpForce)
        .field("AllowDepthJumping", &PlayerMovement::AllowDepthJumping)
        .field("AirAcceleration", &PlayerMovement::AirAcceleration)
        .field("AirMaxSpeed", &PlayerMovement::AirMaxSpeed)
        .field("rotationSpeed", &PlayerMovement::rotationSpeed)
        .field("jumpRotationSpeed", &PlayerMovement::jumpRotationSpeed)
        .field("lookAheadDistance", &PlayerMovement::lookAheadDistance)
        .field("landRecoveryTime", &PlayerMovement::landRecoveryTime)
        .field("landTime", &PlayerMovement::landTime)
        .field("CollisionLayer", &PlayerMovement::CollisionLayer)
        .field("jumpUpVoice", &PlayerMovement::jumpUpVoice)
        .field("jumpLandVoice", &PlayerMovement::jumpLandVoice)
        .field("currentDirection", &PlayerMovement::currentDirection)
        .field("inputDirection", &PlayerMovement::inputDirection)
        .field("jumpInProgress", &PlayerMovement::jumpInProgress)
        .op("CancelJump", &PlayerMovement::CancelJump)
        .op("TurnToCurrentDirection", &PlayerMovement::TurnToCurrentDirection)
        .op("updateDirection", &PlayerMovement::updateDirection)
        .op("Death", &PlayerMovement::Death);
}

// ---- lifecycle ----

void PlayerMovement::OnEnable() {
    directionToken_ = InputManager::onDirectionInputEvent.Subscribe(this, &PlayerMovement::OnDirectionInputEvent);
    actionToken_ = InputManager::onInputEvent.Subscribe(this, &PlayerMovement::OnInputEvent);
}

void PlayerMovement::OnDisable() {
    InputManager::onDirectionInputEvent.Unsubscribe(directionToken_);
    InputManager::onInputEvent.Unsubscribe(actionToken_);
    runHeld_ = false;  // its release would not reach us
}

void PlayerMovement::Start() {
    if (!animator) animator = GetComponentInChildren<UnitAnimator>();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!playerState) playerState = GetComponent<UnitState>();
    if (!capsule) capsule = GetComponent<engine::CapsuleCollider>();
    const std::string& n = gameObject().name;
    if (!animator) engine::Log("No animator found inside " + n);
    if (!rb) engine::Log("No Rigidbody component found on " + n);
    if (!playerState) engine::Log("No UnitState component found on " + n);
    if (!capsule) engine::Log("No Capsule Collider found on " + n);
}

void PlayerMovement::FixedUpdate() {
    if (!playerState || isDead) return;
    if (!inMovementState()) {
        couldMove_ = false;
        return;
    }
    // Back in control (standing up, an attack over): the direction held now takes effect and the
    // body turns to it, whether it was given before or during the time out of control.
    if (!couldMove_) {
        couldMove_ = true;
        OnDirectionInputEvent(heldDirection_, false);
    }
    const UNITSTATE s = state();
    if (s == UNITSTATE::DEFEND) {
        TurnToCurrentDirection();
        return;
    }
    if (JumpNextFixedUpdate) {
        Jump();
        return;
    }
    if (jumpInProgress && IsGrounded()) {
        HasLanded();
        return;
    }
    if (s == UNITSTATE::LAND && time().time - landTime > landRecoveryTime) setState(UNITSTATE::IDLE);

    const bool grounded = IsGrounded();
    if (animator) animator->SetAnimatorBool(kIsGroundedParam, grounded);
    if (grounded) {
        if (animator) animator->SetAnimatorBool(kFallingParam, false);
        MoveGrounded();
    } else {
        MoveAirborne();
        SlideOffEdge();
    }
    TurnToCurrentDirection();
}

void PlayerMovement::Death() {
    isDead = true;
    setVelocity(engine::Vector3::zero());
}

// ---- facing ----

void PlayerMovement::SetDirection(DIRECTION dir) {
    currentDirection = dir;
    if (animator) animator->SetDirection(dir);
}

void PlayerMovement::TurnToCurrentDirection() {
    if (currentDirection != DIRECTION::Left && currentDirection != DIRECTION::Right) return;
    const float rate = jumpInProgress ? jumpRotationSpeed : rotationSpeed;
    const engine::Vector3 target = engine::Vector3::forward() * static_cast<float>(-FacingValue(currentDirection));
    const engine::Vector3 forward =
        rotateTowards(transform().forward(), target, rate * time().fixedDeltaTime);
    transform().SetRotation(engine::Quaternion::LookRotation(forward, engine::Vector3::up()));
}

// ---- input ----

bool PlayerMovement::inMovementState() const {
    return std::find(MovementStates.begin(), MovementStates.end(), state()) != MovementStates.end();
}

void PlayerMovement::OnDirectionInputEvent(engine::Vector2 dir, bool doubleTapActive) {
    if (!playerState || isDead) return;
    // Direction events come when the direction changes. One that arrives while the body cannot
    // move (attacking, hit, knocked down) is not acted on, but it is what the player holds now.
    heldDirection_ = dir;
    if (!inMovementState()) return;
    // The body faces the way this event moves it, so a blow always lands in front.
    if (dir.x != 0) SetDirection(dir.x > 0 ? DIRECTION::Right : DIRECTION::Left);
    inputDirection = dir;
    if (doubleTapActive && IsGrounded() && dir.x != 0) setState(UNITSTATE::RUN);
}

void PlayerMovement::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (!playerState || !inMovementState() || isDead) return;
    if (buttonState == BUTTONSTATE::PRESS && action == "Jump" && IsGrounded() && state() != UNITSTATE::JUMPING)
        JumpNextFixedUpdate = true;
    // Run is held: the body runs while it moves with the button down and walks once it is up.
    if (action == "Run") {
        runHeld_ = buttonState != BUTTONSTATE::RELEASE;
        if (runHeld_)
            setState(UNITSTATE::RUN);
        else if (state() == UNITSTATE::RUN)
            setState(UNITSTATE::IDLE);
    }
}

// ---- jumping ----

void PlayerMovement::Jump() {
    setState(UNITSTATE::JUMPING);
    JumpNextFixedUpdate = false;
    jumpInProgress = true;
    // Take-off drops the horizontal speed: the air control builds it up again.
    setVelocity({0, JumpForce, 0});
    if (animator) {
        animator->SetAnimatorBool(kJumpInProgressParam, true);
        animator->SetAnimatorBool(kRunParam, false);
        animator->SetAnimatorTrigger(kJumpUpParam);
        animator->ShowDustEffectJump();
    }
    if (!jumpUpVoice.empty()) GlobalAudioPlayer::PlaySFXAtPosition(jumpUpVoice, transform().position());
}

void PlayerMovement::HasLanded() {
    jumpInProgress = false;
    setState(UNITSTATE::LAND);
    setVelocity(engine::Vector3::zero());
    // Touch down on the surface itself: a fast fall is caught a little above it or already
    // sunk into it by the last physics step.
    float surface = 0;
    if (rb && GroundBelow(surface)) {
        engine::Vector3 p = transform().position();
        p.y = surface;
        rb->MovePosition(p);
    }
    landTime = time().time;
    if (animator) {
        animator->SetAnimatorFloat(kMovementSpeedParam, 0);
        animator->SetAnimatorBool(kJumpInProgressParam, false);
        animator->SetAnimatorBool(kJumpKickActiveParam, false);
        animator->SetAnimatorBool(kFallingParam, false);
        animator->ShowDustEffectLand();
    }
    GlobalAudioPlayer::PlaySFX("FootStep");
    if (!jumpLandVoice.empty()) GlobalAudioPlayer::PlaySFXAtPosition(jumpLandVoice, transform().position());
}

// ---- moving ----

void PlayerMovement::MoveGrounded() {
    if (state() == UNITSTATE::LAND) return;
    const engine::Vector3 v = velocity();
    const float fallStep = engine::Physics::gravity(world()).y * time().fixedDeltaTime;
    if (inputDirection != engine::Vector2::zero() && !WallInFront()) {
        // Moving again with Run still held runs again.
        if (runHeld_ && state() == UNITSTATE::IDLE) setState(UNITSTATE::RUN);
        const float speed = state() == UNITSTATE::RUN ? runSpeed : walkSpeed;
        const engine::Vector3 moved{-inputDirection.x * speed, v.y + fallStep, -inputDirection.y * ZSpeed};
        setVelocity(moved);
        if (animator) animator->SetAnimatorFloat(kMovementSpeedParam, moved.magnitude());
    } else {
        // A wall ahead stops the depth motion too.
        setVelocity({0, v.y + fallStep, 0});
        if (animator) animator->SetAnimatorFloat(kMovementSpeedParam, 0);
        setState(UNITSTATE::IDLE);
    }
    if (animator) animator->SetAnimatorBool(kRunParam, state() == UNITSTATE::RUN);
}

void PlayerMovement::MoveAirborne() {
    const engine::Vector3 v = velocity();
    if (v.y < kFallingSpeed && animator) animator->SetAnimatorBool(kFallingParam, true);
    if (WallInFront()) return;
    // Only a clear sideways push steers in the air: |x| <= 0.5 rounds to no control.
    const float steer = engine::Mathf::Clamp(engine::Mathf::Round(-inputDirection.x), -1.0f, 1.0f);
    const float dt = time().fixedDeltaTime;
    const float x =
        engine::Mathf::Clamp(v.x + steer * AirMaxSpeed * AirAcceleration * dt, -AirMaxSpeed, AirMaxSpeed);
    const float y = v.y - (v.y > 0 ? 0.0f : jumpDownwardsForce);
    const float z = AllowDepthJumping ? -inputDirection.y * ZSpeed : 0.0f;
    setVelocity({x, y, z});
}

// ---- queries ----

float PlayerMovement::capsuleRadius() const { return capsule ? capsule->radius() : 0.0f; }

bool PlayerMovement::LowerBodyTouches() const {
    if (!capsule) return false;
    const engine::Vector3 p = transform().position();
    const float r = capsuleRadius();
    // The centre offset is added unrotated: the root only ever turns about world up.
    const engine::Vector3 top = p + capsule->center();
    const engine::Vector3 bottom = p + engine::Vector3::up() * (r - kGroundReach);
    return !engine::Physics::OverlapCapsule(world(), top, bottom, r, CollisionLayer).empty();
}

bool PlayerMovement::IsGrounded() const {
    if (!LowerBodyTouches()) return false;
    // Only what lies under the feet carries the body: a wall beside the capsule overlaps it too.
    float surface = 0;
    return GroundBelow(surface);
}

bool PlayerMovement::GroundBelow(float& surfaceY) const {
    if (!capsule) return false;
    const float r = capsuleRadius();
    const engine::Vector3 feetCentre = transform().position() + engine::Vector3::up() * r;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(world(), feetCentre, engine::Vector3::down(), hit, r + kGroundReach, CollisionLayer))
        return false;
    if (hit.normal.y < kMinGroundNormalY) return false;  // too steep to stand on
    surfaceY = hit.point.y;
    return true;
}

engine::Vector3 PlayerMovement::EdgeAway() const {
    if (!LowerBodyTouches()) return {};
    const float r = capsuleRadius();
    const engine::Vector3 feetCentre = transform().position() + engine::Vector3::up() * r;
    const float reach = r * kEdgeReach;
    const engine::Vector3 around[] = {{reach, 0, 0}, {-reach, 0, 0}, {0, 0, reach}, {0, 0, -reach}};
    engine::Vector3 supported;
    for (const engine::Vector3& o : around)
        if (engine::Physics::Raycast(world(), feetCentre + o, engine::Vector3::down(), r + kGroundReach, CollisionLayer))
            supported += o;
    return supported.sqrMagnitude() > 0 ? -supported.normalized() : engine::Vector3{};
}

void PlayerMovement::SlideOffEdge() {
    const engine::Vector3 v = velocity();
    if (v.y > 0) return;
    const engine::Vector3 away = EdgeAway();
    if (away == engine::Vector3::zero()) return;
    const float along = v.x * away.x + v.z * away.z;
    if (along < kEdgeSlideSpeed) setVelocity(v + away * (kEdgeSlideSpeed - along));
}

bool PlayerMovement::WallInFront() const {
    if (!capsule) return false;
    const float r = capsuleRadius();
    const engine::Vector3 ahead{inputDirection.x, 0, inputDirection.y};
    const engine::Vector3 centre =
        transform().position() + engine::Vector3::up() * (r + kGroundReach) - ahead * lookAheadDistance;
    for (engine::Collider* c : engine::Physics::OverlapSphere(world(), centre, r, CollisionLayer))
        if (CollisionLayer.Contains(c->gameObject().layer)) return true;
    return false;
}

engine::Vector3 PlayerMovement::velocity() const { return rb ? rb->velocity() : engine::Vector3::zero(); }

void PlayerMovement::setVelocity(engine::Vector3 v) {
    if (rb) rb->SetVelocity(v);
}

}  // namespace game
