/*
 * Turns the player's input into attacks, finds what they hit and manages the carried weapon.
 * OnInputEvent picks one action from the unit state, ground contact, weapon and nearby enemies;
 * doAttack or useCurrentWeapon then stores the record in lastAttack, sets the state and schedules
 * Ready. CheckForHit and JumpKickRoutine build their hit box from lastAttack, and strike delivers
 * the blow and counts it if it landed. Ready plays the buffered combo step or goes back to IDLE.
 * Velocities set by attacks are queued and reach the body in FixedUpdate.
 */
#include "game/fight/player/PlayerCombat.h"

#include <algorithm>

#include "game/fight/unit/EnemyRoster.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/input/InputManager.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "game/fight/unit/FighterBody.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

FB_REGISTER_COMPONENT(PlayerCombat)

FB_CLASS_WIDE(PlayerCombat::fin, bool)
FB_CLASS_WIDE(PlayerCombat::finStop, bool)
FB_CLASS_WIDE(PlayerCombat::playAudio, bool)

namespace {
// The pickup delay has to stay shorter than the ready delay: the item is asked for its weapon at
// 0.2 s, while the player is still in PICKUPITEM, and Ready ends that state at 0.3 s.
constexpr float kPickupReadyDelay = 0.3f;
constexpr float kPickupDelay = 0.2f;
constexpr float kJumpKickFirstCheck = 0.1f;
constexpr float kJumpKickShake = 0.1f;
constexpr float kHeavyBlowShake = 0.25f;
constexpr float kGroundReach = 0.1f;
}  // namespace

// The op names are part of the control flow: Ready and pickupItem are invoked by name after a
// delay, and ItemInRange and ItemOutOfRange are messages sent by WeaponPickup. Renaming one means
// changing its callers too.
void PlayerCombat::describe(engine::TypeBuilder<PlayerCombat>& t) {
    t.field("Shot", &PlayerCombat::Shot)
        .field("Cheer", &PlayerCombat::Cheer)
        .field("exploeffect", &PlayerCombat::exploeffect)
        .field("weaponBone", &PlayerCombat::weaponBone)
        .field("animator", &PlayerCombat::animator)
        .field("playerState", &PlayerCombat::playerState)
        .field("rb", &PlayerCombat::rb)
        .field("hitZRange", &PlayerCombat::hitZRange)
        .field("PunchCombo", &PlayerCombat::PunchCombo)
        .field("KickCombo", &PlayerCombat::KickCombo)
        .field("JumpKickData", &PlayerCombat::JumpKickData)
        .field("GroundPunchData", &PlayerCombat::GroundPunchData)
        .field("GroundKickData", &PlayerCombat::GroundKickData)
        .field("RunningPunch", &PlayerCombat::RunningPunch)
        .field("RunningKick", &PlayerCombat::RunningKick)
        .field("KneeData", &PlayerCombat::KneeData)
        .field("ThrowData", &PlayerCombat::ThrowData)
        .field("ThrownImpact", &PlayerCombat::ThrownImpact)
        .field("SpecialData", &PlayerCombat::SpecialData)
        .field("specialCost", &PlayerCombat::specialCost)
        .field("specialPressWindow", &PlayerCombat::specialPressWindow)
        .field("grabReach", &PlayerCombat::grabReach)
        .field("kneesBeforeThrow", &PlayerCombat::kneesBeforeThrow)
        .field("dodgeSpeed", &PlayerCombat::dodgeSpeed)
        .field("dodgeTime", &PlayerCombat::dodgeTime)
        .field("dodgeInvulnerableTime", &PlayerCombat::dodgeInvulnerableTime)
        .field("dodgeRecoveryTime", &PlayerCombat::dodgeRecoveryTime)
        .field("dodgeSFX", &PlayerCombat::dodgeSFX)
        .field("grabSFX", &PlayerCombat::grabSFX)
        .field("DodgeDust", &PlayerCombat::DodgeDust)
        .field("SpecialRing", &PlayerCombat::SpecialRing)
        .field("blockAttacksFromBehind", &PlayerCombat::blockAttacksFromBehind)
        .field("comboContinueOnHit", &PlayerCombat::comboContinueOnHit)
        .field("resetComboChainOnChangeCombo", &PlayerCombat::resetComboChainOnChangeCombo)
        .field("invulnerableDuringJump", &PlayerCombat::invulnerableDuringJump)
        .field("hitRecoveryTime", &PlayerCombat::hitRecoveryTime)
        .field("hitThreshold", &PlayerCombat::hitThreshold)
        .field("hitKnockBackForce", &PlayerCombat::hitKnockBackForce)
        .field("GroundAttackDistance", &PlayerCombat::GroundAttackDistance)
        .field("knockdownHitCount", &PlayerCombat::knockdownHitCount)
        .field("KnockdownTimeout", &PlayerCombat::KnockdownTimeout)
        .field("KnockdownUpForce", &PlayerCombat::KnockdownUpForce)
        .field("KnockbackForce", &PlayerCombat::KnockbackForce)
        .field("KnockdownStandUpTime", &PlayerCombat::KnockdownStandUpTime)
        .field("knockdownVoiceSFX", &PlayerCombat::knockdownVoiceSFX).names("sound")
        .field("hitVoiceSFX", &PlayerCombat::hitVoiceSFX).names("sound")
        .field("deathVoiceSFX", &PlayerCombat::deathVoiceSFX).names("sound")
        .field("defenceHitSFX", &PlayerCombat::defenceHitSFX).names("sound")
        .field("dropSFX", &PlayerCombat::dropSFX).names("sound")
        .field("currentDirection", &PlayerCombat::currentDirection)
        .field("itemInRange", &PlayerCombat::itemInRange)
        .field("ImpactSpark", &PlayerCombat::ImpactSpark)
        .field("ImpactDust", &PlayerCombat::ImpactDust)
        .field("comboChainTime", &PlayerCombat::comboChainTime)
        .field("comboHits", &PlayerCombat::comboHits)
        .field("lastComboHitTime", &PlayerCombat::lastComboHitTime)
        .field("AttackStates", &PlayerCombat::AttackStates)
        .field("HitableStates", &PlayerCombat::HitableStates)
        .field("DefendStates", &PlayerCombat::DefendStates)
        .field("MovementStates", &PlayerCombat::MovementStates)
        .field("attackNum", &PlayerCombat::attackNum)
        .field("continuePunchCombo", &PlayerCombat::continuePunchCombo)
        .field("continueKickCombo", &PlayerCombat::continueKickCombo)
        .field("lastAttackTime", &PlayerCombat::lastAttackTime)
        .field("targetHit", &PlayerCombat::targetHit)
        .field("hitKnockDownCount", &PlayerCombat::hitKnockDownCount)
        .field("LastHitTime", &PlayerCombat::LastHitTime)
        .field("isDead", &PlayerCombat::isDead)
        .field("notdeath", &PlayerCombat::notdeath)
        .field("finishStarted", &PlayerCombat::finishStarted)
        .field("coinmanager", &PlayerCombat::coinmanager)
        .field("coinmanager2", &PlayerCombat::coinmanager2)
        .field("lastAttackInput", &PlayerCombat::lastAttackInput)
        .field("lastAttackDirection", &PlayerCombat::lastAttackDirection)
        .op("Ready", &PlayerCombat::Ready)
        .op("CheckForHit", &PlayerCombat::CheckForHit)
        .op("ItemInRange", &PlayerCombat::ItemInRange)
        .op("ItemOutOfRange", &PlayerCombat::ItemOutOfRange)
        .op("pickupItem", &PlayerCombat::pickupItem)
        .op("Death", &PlayerCombat::Death)
        .op("DeathPlayer", &PlayerCombat::DeathPlayer)
        .op("effect", &PlayerCombat::effect)
        .op("Special", &PlayerCombat::Special)
        .op("GrabEnemy", &PlayerCombat::GrabEnemy)
        .op("Knee", &PlayerCombat::Knee)
        .op("ThrowTowards", &PlayerCombat::ThrowTowards)
        .op("DodgeTowards", &PlayerCombat::DodgeTowards)
        .op("KnockDownSequence", &PlayerCombat::KnockDownSequence);
}

// ---- lifecycle ----

void PlayerCombat::OnEnable() {
    // The tokens are kept because OnDisable needs them to remove exactly these two subscriptions;
    // a disabled player then gets no input events.
    actionToken_ = InputManager::onInputEvent.Subscribe(this, &PlayerCombat::OnInputEvent);
    directionToken_ = InputManager::onDirectionInputEvent.Subscribe(this, &PlayerCombat::OnDirectionInputEvent);
}

void PlayerCombat::OnDisable() {
    InputManager::onInputEvent.Unsubscribe(actionToken_);
    InputManager::onDirectionInputEvent.Unsubscribe(directionToken_);
}

void PlayerCombat::Start() {
    // References already set are kept and the gaps are filled from the object itself. A component
    // that is still missing is only logged, so the methods that use these three check for null.
    if (!animator) animator = GetComponentInChildren<UnitAnimator>();
    if (!playerState) playerState = GetComponent<UnitState>();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    EnemyLayer = engine::Layers::NameToLayer("Enemy");
    DestroyableObjectLayer = engine::Layers::NameToLayer("DestroyableObject");
    EnvironmentLayer = engine::Layers::NameToLayer("Environment");
    HitLayerMask = engine::LayerMask::GetMask({"Enemy", "DestroyableObject"});
    const std::string& n = gameObject().name;
    if (!animator) engine::Log("No player animator found inside " + n);
    if (!playerState) engine::Log("No playerState component found on " + n);
    if (!rb) engine::Log("No rigidbody component found on " + n);
    // The default HitableStates leave out both jump states, so a jumping player cannot be hit
    // unless they are added here. The flag is read once, and changing it after Start has no effect
    // on the list.
    if (!invulnerableDuringJump) {
        HitableStates.push_back(UNITSTATE::JUMPING);
        HitableStates.push_back(UNITSTATE::JUMPKICK);
    }
    // These three are static and so outlive a single player object; clearing them here keeps one
    // player's ending from carrying over to the next.
    fin = finStop = playAudio = false;
    notdeath = false;
}

// The order matters: ground contact is refreshed first, and a hold that has ended is dropped
// before lookForHold runs, so that call does not see a stale GRAB state.
void PlayerCombat::Update() {
    if (animator) {
        // A model without an engine animator (tests, bare rigs) falls back on the ray test.
        isGrounded = animator->animator ? animator->animator->GetBool("isGrounded") : IsGrounded();
    }
    if (!isDead) Defend(InputManager::defendKeyDown);  // the dead neither block nor turn
    // A hold ends when the enemy broke free (or went); walking into a reeling one takes hold.
    if (state() == UNITSTATE::GRAB && (!held_ || !held_->GetComponent<EnemyAILink>() ||
                                       !held_->GetComponent<EnemyAILink>()->IsHeld())) {
        held_.reset();
        setState(UNITSTATE::IDLE);
    }
    lookForHold();
    RedLightCheck();
    // The chain shown on the HUD breaks after a quiet spell.
    if (comboHits > 0 && time().time - lastComboHitTime > comboChainTime) comboHits = 0;
}

void PlayerCombat::FixedUpdate() {
    // A dodge drives the body directly and returns before the queued velocity is looked at. With
    // dodgeTime 0.36, a roll begun at 10.0 moves until 10.36, then stands still along the ground
    // until the state changes. The vertical speed is kept throughout so that falling goes on.
    if (state() == UNITSTATE::DODGE && rb) {
        const bool rolling = time().time - dodgeStart_ < dodgeTime;
        const engine::Vector3 v = rb->velocity();
        rb->SetVelocity(rolling ? engine::Vector3{dodgeVelocity_.x, v.y, dodgeVelocity_.z} : engine::Vector3{0, v.y, 0});
        return;
    }
    // A queued velocity is applied once and then forgotten, so physics is free to change it
    // afterwards. If several are queued between two steps, the last one wins.
    if (!updateVelocity) return;
    updateVelocity = false;
    if (rb) rb->SetVelocity(fixedVelocity);
}

// With root motion the clip moves the model child away from the root, which would leave the
// collider and all distance checks behind. The ground travel is therefore taken off the child and
// added to the root. Zeroing the child's x and z is essential: otherwise the same travel would be
// added again on the next frame.
void PlayerCombat::LateUpdate() {
    if (!animator || !animator->animator || !animator->animator->applyRootMotion) return;
    engine::Transform& model = animator->transform();
    const engine::Vector3 offset = model.localPosition();
    if (offset.x == 0 && offset.z == 0) return;
    // Only the travel along the ground moves the root; the model keeps its own height.
    model.SetLocalPosition({0, offset.y, 0});
    const float d = -static_cast<float>(FacingValue(currentDirection));
    transform().SetPosition(transform().position() + engine::Vector3{offset.x * d, 0, offset.z * d});
}

// ---- helpers ----

bool PlayerCombat::in(const std::vector<UNITSTATE>& states) const {
    return std::find(states.begin(), states.end(), state()) != states.end();
}

void PlayerCombat::TurnToDir(DIRECTION dir) { FaceAlongStreet(transform(), dir, FacingRule::Player); }

// Uses shared_ptr's aliasing constructor with an empty owner, so the handle points at the record
// but never deletes it. lastAttack may hold such a handle for a long time, so PunchCombo and
// KickCombo must not be resized or replaced while it points into them.
PlayerCombat::AttackRef PlayerCombat::own(DamageObject& d) const {
    // The tables belong to this component: a handle that does not own them.
    return AttackRef(std::shared_ptr<void>(), &d);
}

// World x runs against the screen here: Left faces greater x. A player at x 2 facing Left faces an
// enemy at x 3 but not one at x 1. A target at exactly the same x counts as not faced in either
// direction.
bool PlayerCombat::isFacingTarget(const engine::GameObject* g) const {
    if (!g) return false;
    const float gx = g->transform().position().x, x = transform().position().x;
    return (gx > x && currentDirection == DIRECTION::Left) || (gx < x && currentDirection == DIRECTION::Right);
}

bool PlayerCombat::IsGrounded() const {
    auto* capsule = GetComponent<engine::Collider>();
    if (!capsule) return false;
    const engine::Vector3 origin = transform().position() + capsule->center();
    // The ray starts at the collider's centre, so half the height is needed just to reach its
    // bottom, and kGroundReach adds a margin below. With a half height of 0.9 the ray is 1.0 long.
    const float length = capsule->bounds().extents.y + kGroundReach;
    return engine::Physics::Raycast(world(), origin, engine::Vector3::down(), length,
                                    engine::LayerMask::GetMask({"Environment"}));
}

ProjectileLaunch PlayerCombat::GetProjectileLaunch() {
    ProjectileLaunch launch;
    launch.weaponBone = weaponBone.get();
    launch.direction = currentDirection;
    // The handle points at the damage record but shares ownership of the whole weapon, so a
    // projectile in flight can still use it after the player has dropped or worn out the weapon.
    // Without a weapon no record is set.
    if (currentWeapon) launch.weaponAttack = std::shared_ptr<DamageObject>(currentWeapon, &currentWeapon->damageObject);
    return launch;
}

// ---- input ----

void PlayerCombat::OnDirectionInputEvent(engine::Vector2 dir, bool) {
    // The direction is stored before any test, so heldDir_ is up to date even when the state does
    // not allow turning.
    heldDir_ = dir;
    // Defend and a direction: the roll.
    if (InputManager::defendKeyDown && dir.x != 0 && !isDead && state() == UNITSTATE::DEFEND) {
        Dodge(dir);
        return;
    }
    // By default the punch and kick states are not in MovementStates, so a direction pressed
    // during a combo step does not change the facing. Purely vertical input leaves it alone as
    // well.
    if (!in(MovementStates) || dir.x == 0) return;
    currentDirection = dir.x > 0 ? DIRECTION::Right : DIRECTION::Left;
}

// The tests form a priority list in which the first match takes the press: running attack, item
// pickup, weapon, ground attack, then combos and the jump kick. Reordering them changes the moves;
// a running player with a weapon, for example, makes the running attack. Several branches return
// even when their record has no trigger, which uses up the press.
void PlayerCombat::OnInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    if (isDead) return;
    if (movesInput(action, buttonState)) return;
    if (!in(AttackStates)) return;
    const bool punch = action == "Punch" && buttonState == BUTTONSTATE::PRESS;
    const bool kick = action == "Kick" && buttonState == BUTTONSTATE::PRESS;
    const UNITSTATE s = state();
    const bool grounded = isGrounded;
    // While a worn-out weapon waits for removal it cannot be swung, so a Punch falls through to
    // the bare-handed attacks. It still fills currentWeapon, which also blocks picking up another
    // item until it is gone.
    const bool armed = currentWeapon && !removalPending;

    if ((punch || kick) && s == UNITSTATE::RUN && grounded) {
        setBool("Run", false);
        DamageObject& d = punch ? RunningPunch : RunningKick;
        if (!d.animTrigger.empty()) doAttack(own(d), UNITSTATE::ATTACK, punch ? "Punch" : "Kick");
        return;
    }
    if (punch && itemInRange && grounded && !currentWeapon) {
        interactWithItem();
        return;
    }
    if (punch && grounded && armed) {
        useCurrentWeapon();
        return;
    }
    if (punch && s != UNITSTATE::PUNCH && grounded && nearbyEnemyDown()) {
        if (!GroundPunchData.animTrigger.empty()) doAttack(own(GroundPunchData), UNITSTATE::GROUNDPUNCH, "Punch");
        return;
    }
    if (kick && s != UNITSTATE::KICK && grounded && nearbyEnemyDown()) {
        if (!GroundKickData.animTrigger.empty()) doAttack(own(GroundKickData), UNITSTATE::GROUNDKICK, "Kick");
        return;
    }
    // With -1 the next doComboStep starts at entry 0 whether or not its time window is still open.
    if (resetComboChainOnChangeCombo && action != lastAttackInput) attackNum = -1;
    const bool inCombo = s == UNITSTATE::PUNCH || s == UNITSTATE::KICK;
    if (punch && !inCombo && grounded) {
        doComboStep(PunchCombo, continuePunchCombo, UNITSTATE::PUNCH, "Punch");
        return;
    }
    // A press during a running punch is only remembered; Ready plays the step when the current one
    // is over. With three entries it is accepted at index 0 and 1 and ignored at 2, the last.
    // Clearing the other flag keeps at most one follow-up waiting.
    if (punch && s == UNITSTATE::PUNCH && !continuePunchCombo && grounded &&
        attackNum < static_cast<int>(PunchCombo.size()) - 1) {
        continuePunchCombo = true;
        continueKickCombo = false;
        return;
    }
    if ((punch || kick) && !grounded) {
        if (!JumpKickData.animTrigger.empty()) {
            doAttack(own(JumpKickData), UNITSTATE::JUMPKICK, "Kick");
            StartCoroutine(JumpKickRoutine(), "JumpKickRoutine");
        }
        return;
    }
    if (kick && !inCombo && grounded) {
        doComboStep(KickCombo, continueKickCombo, UNITSTATE::KICK, "Kick");
        return;
    }
    if (kick && s == UNITSTATE::KICK && !continueKickCombo && grounded &&
        attackNum < static_cast<int>(KickCombo.size()) - 1) {
        continueKickCombo = true;
        continuePunchCombo = false;
    }
}

// ---- attacks ----

void PlayerCombat::doComboStep(std::vector<DamageObject>& list, bool continueFlag, UNITSTATE s,
                               const std::string& input) {
    const int last = static_cast<int>(list.size()) - 1;
    // The chain goes on only inside the time window. An attack begun at 5.0 with duration 0.4 and
    // comboResetTime 0.5 allows the next entry before 5.9; later, or after the last entry, it
    // starts again at 0. For an empty list last is -1, so the check below returns before the list
    // is read.
    const bool chain = lastAttack && time().time < lastAttackTime + lastAttack->duration + lastAttack->comboResetTime &&
                       !continueFlag && attackNum < last;
    attackNum = chain ? attackNum + 1 : 0;
    if (attackNum < 0 || attackNum > last || list[attackNum].animTrigger.empty()) return;
    doAttack(own(list[attackNum]), s, input);
}

// Stores what the later steps depend on: CheckForHit reads lastAttack and lastAttackDirection at
// the impact frame, and doComboStep measures its window from lastAttackTime. The direction is
// saved so that the hit box stays on the side where the attack began. The caller must pass a
// record that is not null.
void PlayerCombat::doAttack(AttackRef d, UNITSTATE s, const std::string& input) {
    trigger(d->animTrigger);
    setState(s);
    lastAttack = d;
    d->inflictor = &gameObject();
    lastAttackTime = time().time;
    lastAttackInput = input;
    lastAttackDirection = currentDirection;
    TurnToDir(currentDirection);
    if (isGrounded) SetVelocity(engine::Vector3::zero());
    if (d->forwardForce > 0 && animator) animator->AddForce(d->forwardForce);
    // A jump kick gets no timed Ready, since its length depends on the flight; JumpKickRoutine
    // keeps checking until the state changes.
    if (s != UNITSTATE::JUMPKICK) Invoke("Ready", d->duration);
}

void PlayerCombat::chainStep(std::vector<DamageObject>& list, UNITSTATE s, const std::string& input) {
    // Both flags are cleared before the step starts, so one press buys one step and the player has
    // to press again during it for another.
    continuePunchCombo = continueKickCombo = false;
    attackNum = attackNum < static_cast<int>(list.size()) - 1 ? attackNum + 1 : 0;
    if (attackNum >= 0 && attackNum < static_cast<int>(list.size()) && !list[attackNum].animTrigger.empty()) {
        doAttack(own(list[attackNum]), s, input);
        return;
    }
    // A table entry without a trigger ends the chain instead of leaving the attack state behind.
    setState(UNITSTATE::IDLE);
}

void PlayerCombat::Ready() {
    // A late Ready from an interrupted action must not stand a knocked-down or dead player up.
    const UNITSTATE s = state();
    if (isDead || s == UNITSTATE::KNOCKDOWN || s == UNITSTATE::STANDUP) return;
    if (s == UNITSTATE::SPECIAL) refundSpecial();  // recovered without being hit
    if (s == UNITSTATE::GRAB && held_) return;     // a knee is over; the hold goes on
    // With comboContinueOnHit a miss drops the buffered step. Setting lastAttackTime to 0 also
    // moves doComboStep's window back to the start of the scene, so the next press normally begins
    // the chain anew.
    if (comboContinueOnHit && !targetHit) {
        continuePunchCombo = continueKickCombo = false;
        lastAttackTime = 0;
    }
    if (continuePunchCombo) {
        chainStep(PunchCombo, UNITSTATE::PUNCH, "Punch");
        return;
    }
    if (continueKickCombo) {
        chainStep(KickCombo, UNITSTATE::KICK, "Kick");
        return;
    }
    setState(UNITSTATE::IDLE);
}

// ---- hit checks ----

void PlayerCombat::CheckForHit() {
    if (!lastAttack) return;
    const engine::Bounds box = HitBox(*lastAttack, transform().position(), FacingValue(lastAttackDirection), hitZRange);
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapBox(world(), box.center, box.extents, engine::Quaternion::identity(), HitLayerMask);
    for (engine::Collider* c : found) {
        if (auto* target = FindDamagable<DamageObject>(c->gameObject())) {
            strike(*target, *c, box);
            targetHit = true;
        }
    }
    if (found.empty()) targetHit = false;
    // A weapon that wears by hitting is told once per check, however many targets the swing
    // reached.
    if (lastAttackInput == "WeaponAttack" && targetHit && currentWeapon) currentWeapon->onHitSomething();
}

void PlayerCombat::strike(IDamagable<DamageObject>& target, engine::Collider& collider, const engine::Bounds& box) {
    // Where the blow meets the body: the box centre pulled inside the target's bounds.
    const engine::Bounds body = collider.bounds();
    const engine::Vector3 lo = body.min(), hi = body.max();
    // Clamping puts the point on or inside the body even when the box centre lies outside it. With
    // the centre at x 1.0 and a body from 1.2 to 1.8, the impact is at 1.2.
    const engine::Vector3 impact{std::clamp(box.center.x, lo.x, hi.x), std::clamp(box.center.y, lo.y, hi.y),
                                 std::clamp(box.center.z, lo.z, hi.z)};
    const engine::Vector3 feet{impact.x, lo.y + 0.05f, impact.z};
    // A blow that did not land, such as a blocked one, leaves the HUD chain unchanged. lastAttack
    // is read without a test here, so callers must have checked it.
    if (Strike(world(), target, *lastAttack, {ImpactSpark, ImpactDust, impact, feet, kHeavyBlowShake}) == HitOutcome::Landed)
        countComboHit();
}

void PlayerCombat::countComboHit() {
    // The time stamp restarts the quiet spell that Update measures. With comboChainTime 1.2, hits
    // at 3.0 and 4.0 give a count of 2 that is cleared after 5.2.
    ++comboHits;
    lastComboHitTime = time().time;
}

engine::Routine PlayerCombat::JumpKickRoutine() {
    setBool("JumpKickActive", true);
    // The hit box is tested on each frame of the flight, so this list is what limits the kick to
    // one blow per object. It holds engine references, so an object destroyed meanwhile simply
    // matches nothing.
    std::vector<engine::Ref<engine::GameObject>> struck;
    co_await engine::WaitSeconds{kJumpKickFirstCheck};
    while (state() == UNITSTATE::JUMPKICK && lastAttack) {
        // Uses the current facing and not the saved one, because the default MovementStates let
        // the player turn during a jump kick.
        const engine::Bounds box =
            HitBox(*lastAttack, transform().position(), FacingValue(currentDirection), hitZRange);
        for (engine::Collider* c : engine::Physics::OverlapBox(world(), box.center, box.extents,
                                                               engine::Quaternion::identity(), HitLayerMask)) {
            engine::GameObject* go = &c->gameObject();
            if (std::any_of(struck.begin(), struck.end(), [go](const auto& r) { return r.get() == go; })) continue;
            struck.emplace_back(go);
            if (auto* target = FindDamagable<DamageObject>(*go)) {
                strike(*target, *c, box);
                shake(kJumpKickShake);
            }
        }
        co_await engine::NextFrame{};
    }
}

// ---- ground attacks ----

bool PlayerCombat::NearbyEnemyDown(const std::vector<engine::Ref<engine::GameObject>>& enemies) const {
    // The nearest enemy is chosen first and its state looked at afterwards. With a standing enemy
    // at 0.8 and a downed one at 1.2 the answer is false, so the one on its feet gets a normal
    // attack. The distance must be strictly below GroundAttackDistance.
    const engine::GameObject* nearest = nullptr;
    float best = GroundAttackDistance;
    const engine::Vector3 here = transform().position();
    for (const auto& ref : enemies) {
        const engine::GameObject* e = ref.get();
        if (!e || !e->activeInHierarchy() || e->destroyRequested() || !isFacingTarget(e)) continue;
        const float d = engine::Vector3::Distance(here, e->transform().position());
        if (d < best) {
            best = d;
            nearest = e;
        }
    }
    if (!nearest) return false;
    const auto* ai = nearest->GetComponent<EnemyAILink>();
    return ai && ai->currentState() == UNITSTATE::KNOCKDOWNGROUNDED;
}

bool PlayerCombat::nearbyEnemyDown() const { return NearbyEnemyDown(EnemyRoster::activeEnemies); }

// ---- weapons and items ----

void PlayerCombat::useCurrentWeapon() {
    // The caller must have made sure that a weapon is carried. The attack handle shares ownership
    // of the weapon, so lastAttack stays valid after WeaponRemoval has let go of it.
    std::shared_ptr<Weapon> w = currentWeapon;
    AttackRef d(w, &w->damageObject);
    setState(UNITSTATE::USEWEAPON);
    TurnToDir(currentDirection);
    SetVelocity(engine::Vector3::zero());
    lastAttackInput = "WeaponAttack";
    lastAttackTime = time().time;
    lastAttack = d;
    d->inflictor = &gameObject();
    lastAttackDirection = currentDirection;
    if (!d->animTrigger.empty()) trigger(d->animTrigger);
    if (!w->useSound.empty()) GlobalAudioPlayer::PlaySFX(w->useSound);
    Invoke("Ready", d->duration);
    bool wornOut = false;
    // A weapon that wears by use is charged at the start of the swing, hit or miss. One that wears
    // by hitting is charged in CheckForHit, so here its count is only read.
    if (w->degenerateType == DEGENERATETYPE::DEGENERATEONUSE) {
        w->useWeapon();
        wornOut = w->timesToUse == 0;
    } else if (w->degenerateType == DEGENERATETYPE::DEGENERATEONHIT) {
        wornOut = w->timesToUse == 1;  // its last use starts now, whether it lands or not
    }
    if (wornOut) {
        // From now on the weapon cannot strike again; it goes once this swing is over.
        removalPending = true;
        StartCoroutine(WeaponRemoval(w, d->duration), "WeaponRemoval");
    }
}

// The weapon is passed by value so that it stays alive during the wait. If the player has equipped
// another one by then, the routine ends without touching it, and equipWeapon has already cleared
// removalPending.
engine::Routine PlayerCombat::WeaponRemoval(std::shared_ptr<Weapon> weapon, float delay) {
    co_await engine::WaitSeconds{delay};
    // Only the weapon still carried goes, and only once.
    if (!weapon || currentWeapon != weapon) co_return;
    if (weapon->degenerateType == DEGENERATETYPE::DEGENERATEONUSE) GlobalAudioPlayer::PlaySFX(weapon->breakSound);
    weapon->BreakWeapon();
    if (weapon->handModel) Destroy(weapon->handModel);
    weapon->handModel.reset();
    currentWeapon.reset();
    removalPending = false;
}

void PlayerCombat::interactWithItem() {
    if (!itemInRange) return;
    trigger("Pickup");
    setState(UNITSTATE::PICKUPITEM);
    SetVelocity(engine::Vector3::zero());
    Invoke("Ready", kPickupReadyDelay);
    Invoke("pickupItem", kPickupDelay);
}

void PlayerCombat::pickupItem() {
    // The item is tested again because the player may have left its range, or the item may have
    // gone, in the 0.2 s since the press.
    if (itemInRange) itemInRange->SendMessage("OnPickup", &gameObject());
}

void PlayerCombat::ItemInRange(engine::GameObject* item) { itemInRange = item; }

void PlayerCombat::ItemOutOfRange(engine::GameObject* item) {
    // A late message from another item must not clear the current one: if A was replaced by B, A
    // going out of range leaves B available.
    if (itemInRange.get() == item) itemInRange.reset();
}

void PlayerCombat::equipWeapon(std::shared_ptr<Weapon> weapon) {
    if (!weapon) return;
    if (currentWeapon && currentWeapon != weapon && currentWeapon->handModel) Destroy(currentWeapon->handModel);
    currentWeapon = std::move(weapon);
    // A removal still pending belongs to the previous weapon; without this reset the new one could
    // not be swung.
    removalPending = false;
    currentWeapon->damageObject.inflictor = &gameObject();
    if (currentWeapon->playerHandPrefab) {
        // Without a weapon bone the model is attached to the player's root.
        engine::Transform* hand = weaponBone ? weaponBone.get() : &transform();
        currentWeapon->handModel = engine::Instantiate(world(), *currentWeapon->playerHandPrefab, hand);
    }
}

}  // namespace game
