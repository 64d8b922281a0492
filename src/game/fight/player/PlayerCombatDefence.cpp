// The receiving side of PlayerCombat: blocking, taking hits, the knockdown and getting up.

#include <algorithm>

#include "game/fight/unit/CamShake.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "game/fight/unit/FighterBody.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/input/ControllerRumble.h"
#include "game/fight/player/PlayerMovement.h"

namespace game {

namespace {
constexpr float kHitShake = 0.1f;
constexpr float kTouchDownShake = 0.3f;
constexpr float kHitPush = 1.5f;  // the reel's push, whatever hitKnockBackForce says
// The slide's progress grows by this much per second, so the stop after touching down takes about
// half a second.
constexpr float kSlideRate = 2.0f;
const engine::Vector3 kVoiceHeight{0, 1, 0};
}  // namespace

void PlayerCombat::shake(float intensity) {
    engine::Camera* main = engine::Camera::main(world());
    if (!main) return;
    if (auto* s = main->GetComponent<CamShake>()) s->Shake(intensity);
}

void PlayerCombat::playAt(const std::string& sfx) const {
    GlobalAudioPlayer::PlaySFXAtPosition(sfx, transform().position() + kVoiceHeight);
}

// Outside DefendStates the call is dropped whole, release included. Letting go returns to IDLE
// only from DEFEND, so a late release cannot cut another state short.
void PlayerCombat::Defend(bool defend) {
    if (!in(DefendStates)) return;
    setBool("Defend", defend);
    if (defend) {
        TurnToDir(currentDirection);
        // In DEFEND, PlayerMovement only turns the body and leaves its speed alone, so the walking
        // speed has to be removed here.
        SetVelocity(engine::Vector3::zero());
        setState(UNITSTATE::DEFEND);
        setBool("Run", false);
    } else if (state() == UNITSTATE::DEFEND) {
        setState(UNITSTATE::IDLE);
    }
}

HitOutcome PlayerCombat::Hit(DamageObject& d) {
    // A dead player takes no more blows.
    if (isDead) return HitOutcome::Ignored;
    const float now = time().time;
    if (dodgeInvulnerable()) return HitOutcome::Ignored;
    // LastHitTime moves only when a blow gets past the guard, so a blocked blow opens no grace
    // period. With a hitThreshold of 0.2, a hit at 5.0 makes a blow at 5.1 count for nothing.
    if (now < LastHitTime + hitThreshold || !in(HitableStates)) return HitOutcome::Ignored;
    // Drops a pending "Ready" from the previous move or reel, which would otherwise end the new
    // reaction early.
    CancelInvoke();
    shake(kHitShake);
    engine::GameObject* inflictor = d.inflictor.get();
    // Without an attacker there is nobody to face: only blocking from behind stops such a blow.
    const bool faced = isFacingTarget(inflictor);
    if (state() == UNITSTATE::DEFEND && !d.DefenceOverride && (faced || blockAttacksFromBehind)) {
        defendHit(d);
        return HitOutcome::Blocked;
    }
    setBool("Defend", false);
    lastInflictor = inflictor;
    lastHitAt = now;
    // Must run before LastHitTime is overwritten, because the counter measures the gap since the
    // previous hit.
    UpdateHitCounter();
    LastHitTime = now;
    if (animator) animator->ShowHitEffect();
    comboHits = 0;  // being hit breaks the player's own chain
    specialRefund_ = 0;  // a special answered by a blow is not given back
    releaseHold();

    if (auto* health = GetComponent<HealthSystem>()) {
        health->SubstractHealth(d.damage);
        // At zero hit points neither reel nor knockdown may start: both set a new state and
        // schedule further steps on a dead body.
        if (health->CurrentHp == 0) return HitOutcome::Landed;
    }
    // UpdateHitCounter has already counted this blow. With a knockdownHitCount of 3, two quick
    // hits reel and the third floors the player. A blow in the air or one marked knockDown floors
    // at once.
    if (hitKnockDownCount < knockdownHitCount && IsGrounded() && !d.knockDown) {
        trigger("Hit" + std::to_string(engine::Random::Range(1, 3)));
        SetVelocity(engine::Vector3::zero());
        setState(UNITSTATE::HIT);
        if (animator) animator->AddForce(faced ? -kHitPush : kHitPush);
        playAt(d.hitSFX);
        playAt(hitVoiceSFX);
        Invoke("Ready", hitRecoveryTime);
        return HitOutcome::Landed;
    }
    hitKnockDownCount = 0;
    // Floored by a run of hits rather than by one heavy blow: felt as heavy all the same.
    if (!d.knockDown && HitFeelEnabled(world())) RumbleForBlow(world(), RumbleKind::Heavy);
    // Two sequences at once would both write the state and the velocity, so a running one is ended
    // first.
    StopCoroutine("KnockDownSequence");
    StartCoroutine(KnockDownSequence(inflictor), "KnockDownSequence");
    playAt(d.hitSFX);
    playAt(knockdownVoiceSFX);
    return HitOutcome::Landed;
}

// A blocked blow costs no health and leaves the hit counter, the combo and the DEFEND state as
// they are.
void PlayerCombat::defendHit(DamageObject& d) {
    if (animator) {
        animator->ShowDefendEffect();
        animator->AddForce(isFacingTarget(d.inflictor.get()) ? -hitKnockBackForce : hitKnockBackForce);
    }
    playAt(defenceHitSFX);
}

void PlayerCombat::UpdateHitCounter() {
    const float now = time().time;
    // With a reset time of 2, a hit 1.5 seconds after the last adds one to the run; a hit 2
    // seconds or more after it starts a new run at 1.
    if (now - LastHitTime < static_cast<float>(hitKnockDownResetTime))
        ++hitKnockDownCount;
    else
        hitKnockDownCount = 1;
    LastHitTime = now;
}

// Runs from the blow until the player is back in IDLE. Death or the finish can end it at any of
// its waits, since freeze() stops all coroutines.
engine::Routine PlayerCombat::KnockDownSequence(engine::GameObject* inflictorObject) {
    // The attacker may be destroyed during the wait below; the Ref then tests as null, which a raw
    // pointer could not show.
    const engine::Ref<engine::GameObject> inflictor = inflictorObject;
    setState(UNITSTATE::KNOCKDOWN);
    if (animator) animator->StopAllCoroutines();
    co_await engine::NextFixedStep{};

    // Thrown away from the attacker; a blow without one throws the player backwards.
    int dir;
    // dir is the side to face, and the push uses its opposite. With the attacker at x 5 and the
    // player at x 3, dir is 1 and the push goes towards -X. The cast below relies on DIRECTION
    // having the values 1 and -1.
    if (inflictor)
        dir = inflictor->transform().position().x > transform().position().x ? 1 : -1;
    else
        dir = currentDirection == DIRECTION::Left ? 1 : -1;
    currentDirection = static_cast<DIRECTION>(dir);
    TurnToDir(currentDirection);
    if (auto* movement = GetComponent<PlayerMovement>()) {
        movement->CancelJump();
        // PlayerMovement keeps a direction of its own and would turn the body back to the old one
        // once it has control again.
        movement->SetDirection(currentDirection);
    }
    trigger("KnockDown_Up");

    KnockdownFlight flight;
    flight.push = {KnockbackForce * static_cast<float>(-dir), KnockdownUpForce, 0};
    flight.grounded = [this] { return IsGrounded(); };
    flight.setVelocity = [this](engine::Vector3 v) { SetVelocity(v); };
    // Without a rigid body the speed reads as falling, not as zero.
    flight.verticalSpeed = [this] { return rb ? rb->velocity().y : -1.0f; };
    flight.falling = [this] { trigger("KnockDown_Down"); };
    co_await FlyKnockedDown(*this, std::move(flight));

    trigger("KnockDown_End");
    shake(kTouchDownShake);
    if (animator) animator->ShowDustEffectLand();
    GlobalAudioPlayer::PlaySFXAtPosition(dropSFX, transform().position());
    float t = 0;
    const engine::Vector3 fromVelocity = rb ? rb->velocity() : engine::Vector3::zero();
    const float fallStep = engine::Physics::gravity(world()).y * time().fixedDeltaTime;
    while (t < 1) {
        // Only x and z fade out: a landing speed of 4 is down to 2 at t = 0.5. The vertical speed
        // is read anew each frame, so gravity and contact with the ground still count.
        const engine::Vector3 v = rb ? rb->velocity() : engine::Vector3::zero();
        const engine::Vector3 a{fromVelocity.x, v.y + fallStep, fromVelocity.z};
        const engine::Vector3 b{0, v.y, 0};
        SetVelocity(engine::Vector3::Lerp(a, b, engine::Mathf::Clamp01(t)));
        t += time().deltaTime * kSlideRate;
        co_await engine::NextFrame{};
    }
    SetVelocity(engine::Vector3::zero());
    co_await engine::WaitSeconds{KnockdownTimeout};

    trigger("StandUp");
    setState(UNITSTATE::STANDUP);
    co_await engine::WaitSeconds{KnockdownStandUpTime};
    setState(UNITSTATE::IDLE);
}

}  // namespace game
