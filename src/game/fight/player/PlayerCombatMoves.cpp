// The moves on top of PlayerCombat's combos: the hold (knee, throw), the special and the roll.

#include <cmath>

#include "game/fight/unit/EnemyRoster.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/input/InputManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/physics/Collider.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

namespace {
constexpr float kHoldDepth = 0.45f;  // an enemy further off in depth is not taken hold of
const engine::Vector3 kDustOffset{0, 0.05f, 0};
}  // namespace

// Returns true when the press is used up here, even if Special() then refuses it.
bool PlayerCombat::movesInput(const std::string& action, BUTTONSTATE buttonState) {
    if (buttonState != BUTTONSTATE::PRESS) return false;
    const float now = time().time;
    if (action == "Special") {
        Special();
        return true;
    }
    if (state() == UNITSTATE::GRAB && held_) {
        if (action != "Punch") return true;  // holding, only Punch means anything
        // A sideways push throws that way at once. Otherwise, with kneesBeforeThrow at 2, two
        // presses give knees and the third throws ahead.
        if (heldDir_.x != 0)
            ThrowHeld(heldDir_.x > 0 ? DIRECTION::Right : DIRECTION::Left);
        else if (knees_ >= kneesBeforeThrow)
            ThrowHeld(currentDirection);
        else
            Knee();
        return true;
    }
    // Punch and Kick together: the special, in place of the step the first press began.
    if (action == "Punch" || action == "Kick") {
        // The other button's time decides. With a window of 0.1, Kick at 3.00 and Punch at 3.06
        // make a special, provided the first press did start an attack.
        const float other = action == "Punch" ? lastKickPress_ : lastPunchPress_;
        (action == "Punch" ? lastPunchPress_ : lastKickPress_) = now;
        const UNITSTATE s = state();
        if (now - other <= specialPressWindow && (s == UNITSTATE::PUNCH || s == UNITSTATE::KICK || in(AttackStates))) {
            // Puts both times far in the past, so a quick third press cannot pair up with either
            // of these.
            lastPunchPress_ = lastKickPress_ = -100;
            Special();
            // If the special was refused, for want of hit points for example, the press is
            // reported as unused.
            return state() == UNITSTATE::SPECIAL;
        }
    }
    return false;
}

// ---- special ----

void PlayerCombat::Special() {
    const UNITSTATE s = state();
    // PUNCH and KICK are included because the first press of the pair has already begun a step.
    const bool free = s == UNITSTATE::IDLE || s == UNITSTATE::WALK || s == UNITSTATE::RUN || s == UNITSTATE::DEFEND ||
                      s == UNITSTATE::PUNCH || s == UNITSTATE::KICK;
    if (isDead || !free || !isGrounded || SpecialData.animTrigger.empty()) return;
    auto* health = GetComponent<HealthSystem>();
    // It is paid for in hit points, and never with the last of them.
    if (health && !health->invulnerable && health->CurrentHp <= specialCost) return;
    // Comes after every refusal, so a special that does not start leaves the current move's timer
    // running.
    CancelInvoke();
    if (health && !health->invulnerable) {
        health->SubstractHealth(specialCost);
        // Remembers the price for refundSpecial(). With a cost of 10, a player on 11 is left with
        // 1, and one on 10 is refused above.
        specialRefund_ = specialCost;
    }
    continuePunchCombo = continueKickCombo = false;
    attackNum = -1;
    setBool("Run", false);
    doAttack(own(SpecialData), UNITSTATE::SPECIAL, "Special");
    Instantiate(SpecialRing, transform().position() + engine::Vector3{0, 0.9f, 0}, engine::Quaternion::identity());
}

// Zeroing the amount means one special is paid back at most once; Hit() zeroes it too, which
// forfeits the refund.
void PlayerCombat::refundSpecial() {
    if (specialRefund_ <= 0) return;
    if (auto* health = GetComponent<HealthSystem>()) health->AddHealth(specialRefund_);
    specialRefund_ = 0;
}

// ---- roll ----

bool PlayerCombat::dodgeInvulnerable() const {
    // Covers only the start of the roll. With a window of 0.3, a blow 0.2 seconds in is ignored;
    // one at 0.4 goes on to the other checks in Hit().
    return state() == UNITSTATE::DODGE && time().time - dodgeStart_ < dodgeInvulnerableTime;
}

// A roll needs some sideways input; straight up or down does nothing. The direction is normalized
// after depth is halved, so a diagonal roll is as fast as a level one.
void PlayerCombat::Dodge(engine::Vector2 dir) {
    const UNITSTATE s = state();
    if (isDead || !isGrounded || dir.x == 0) return;
    if (s != UNITSTATE::IDLE && s != UNITSTATE::WALK && s != UNITSTATE::RUN && s != UNITSTATE::DEFEND) return;
    CancelInvoke();
    setBool("Defend", false);
    setBool("Run", false);
    currentDirection = dir.x > 0 ? DIRECTION::Right : DIRECTION::Left;
    TurnToDir(currentDirection);
    setState(UNITSTATE::DODGE);
    trigger("Dodge");
    dodgeStart_ = time().time;
    // Screen right is world -X, up the screen is world -Z (as the walk has it).
    dodgeVelocity_ = engine::Vector3{-dir.x, 0, -dir.y * 0.5f}.normalized() * dodgeSpeed;
    playAt(dodgeSFX);
    Instantiate(DodgeDust, transform().position() + kDustOffset, engine::Quaternion::identity());
    // The state stays DODGE through the recovery as well, not just the roll itself.
    Invoke("Ready", dodgeTime + dodgeRecoveryTime);
}

// ---- hold, knee, throw ----

void PlayerCombat::lookForHold() {
    if (held_ || isDead || state() != UNITSTATE::WALK || !isGrounded || heldDir_.x == 0) return;
    const engine::Vector3 here = transform().position();
    // Takes the first enemy in roster order that is in reach and accepts the hold, not the
    // nearest.
    for (const auto& entry : EnemyRoster::activeEnemies) {
        engine::GameObject* e = entry.get();
        if (!e || !e->activeInHierarchy() || !isFacingTarget(e)) continue;
        const engine::Vector3 p = e->transform().position();
        if (std::fabs(p.x - here.x) > grabReach || std::fabs(p.z - here.z) > kHoldDepth) continue;
        if (Grab(e)) return;
    }
}

bool PlayerCombat::Grab(engine::GameObject* enemy) {
    auto* link = enemy ? enemy->GetComponent<EnemyAILink>() : nullptr;
    // TakeHold may refuse. It is asked before anything changes, so a failed grab leaves the
    // player's move untouched.
    if (!link || !link->TakeHold(&gameObject())) return false;
    CancelInvoke();
    held_ = enemy;
    knees_ = 0;
    setState(UNITSTATE::GRAB);
    SetVelocity(engine::Vector3::zero());
    trigger("Grab");
    playAt(grabSFX);
    return true;
}

void PlayerCombat::Knee() {
    if (!held_ || KneeData.animTrigger.empty()) return;
    ++knees_;
    // The state stays GRAB, so movesInput() goes on reading the next Punch as a knee or a throw.
    doAttack(own(KneeData), UNITSTATE::GRAB, "Knee");
}

void PlayerCombat::ThrowHeld(DIRECTION dir) {
    engine::GameObject* enemy = held_.get();
    auto* link = enemy ? enemy->GetComponent<EnemyAILink>() : nullptr;
    // Cleared first, so a blow during the throw does not make releaseHold() call LetGo on an enemy
    // already thrown.
    held_.reset();
    // The enemy is gone or has no link: without this the player would stay in GRAB holding nobody.
    if (!link) {
        setState(UNITSTATE::IDLE);
        return;
    }
    currentDirection = dir;
    TurnToDir(dir);
    CancelInvoke();
    setState(UNITSTATE::THROW);
    if (!ThrowData.animTrigger.empty()) trigger(ThrowData.animTrigger);
    // Both the throw and the later impact are credited to the player, so this must be set before
    // Thrown() receives them.
    ThrowData.inflictor = ThrownImpact.inflictor = &gameObject();
    lastAttack = own(ThrowData);
    lastAttackInput = "Throw";
    link->Thrown(dir, ThrowData, ThrownImpact);
    countComboHit();
    if (auto* c = enemy->GetComponent<engine::Collider>())
        Instantiate(ImpactSpark, c->bounds().center, engine::Quaternion::identity());
    shake(0.2f);
    HitStop::Request(world(), ThrowData);
    Invoke("Ready", ThrowData.duration);
}

// Leaves the player's state alone; the caller sets the next one, as Hit() does with its reel or
// knockdown.
void PlayerCombat::releaseHold() {
    if (!held_) return;
    if (auto* link = held_->GetComponent<EnemyAILink>()) link->LetGo();
    held_.reset();
}

}  // namespace game
