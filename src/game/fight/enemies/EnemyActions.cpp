#include "game/fight/enemies/EnemyActions.h"

#include <algorithm>
#include <cmath>

#include "game/fight/unit/CamShake.h"
#include "game/fight/unit/CamSlowMotionDelay.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/base/Difficulty.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Prefab.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "game/fight/unit/FighterBody.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/player/PlayerMovement.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyActions)

FB_CLASS_WIDE(EnemyActions::OnUnitDestroy, EnemyActions::UnitEventHandler)

namespace {
// The ground probe ends this far above the bottom of the body.
constexpr float kGroundReach = 0.1f;
// The drop probe starts this high and looks this far down: a ledge of up to 2 m (the top of a
// crate stack or a dumpster that a knockdown threw the enemy onto) is stepped down from, so it
// does not strand the enemy there; deeper, or with no floor at all (a pit), is a drop.
constexpr float kPitfallHeight = 0.3f;
constexpr float kPitfallDepth = 2.3f;
constexpr float kHitShake = 0.1f;
constexpr float kLandingShake = 0.3f;
constexpr float kHitSlowMotion = 0.2f;
constexpr int kNameDraws = 100;

// The active enemies in order along the street, made once a frame for the neighbour scans, so
// a scan looks only at those within its reach along X rather than at the whole crowd. Enemies
// move by velocity, so their places stand still through Update, where the scans run; a new
// frame, another world, an object made or destroyed or a rebuilt list makes it again.
struct StreetOrder {
    const engine::World* world = nullptr;
    int frame = -1;
    uint64_t tree = 0;
    const void* list = nullptr;
    size_t size = 0;
    struct Entry {
        float x, z;
        uint32_t index;  // in activeEnemies
    };
    std::vector<Entry> byX;
    std::vector<uint32_t> near;                   // the last scan's indices
};
FB_CLASS_WIDE(streetOrder, StreetOrder)

// Indices in activeEnemies of the enemies within `reach` of (x, z) along and across the
// street (a little more, for rounding), in the list's order: a sum over them adds up as one
// over the whole list would.
const std::vector<uint32_t>& EnemiesNear(const engine::World& world, float x, float z, float reach) {
    const auto& list = EnemyManager::activeEnemies;
    StreetOrder& o = streetOrder;
    if (o.world != &world || o.frame != world.time.frameCount || o.tree != world.hierarchyVersion() ||
        o.list != list.data() || o.size != list.size()) {
        o.world = &world;
        o.frame = world.time.frameCount;
        o.tree = world.hierarchyVersion();
        o.list = list.data();
        o.size = list.size();
        o.byX.clear();
        for (size_t i = 0; i < list.size(); ++i)
            if (engine::GameObject* go = list[i].get()) {
                const engine::Vector3 p = go->transform().position();
                o.byX.push_back({p.x, p.z, static_cast<uint32_t>(i)});
            }
        std::sort(o.byX.begin(), o.byX.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    }
    const float wide = reach * 1.001f + 1e-3f;
    o.near.clear();
    auto it = std::lower_bound(o.byX.begin(), o.byX.end(), x - wide, [](const auto& e, float v) { return e.x < v; });
    for (; it != o.byX.end() && it->x <= x + wide; ++it)
        if (std::fabs(it->z - z) <= wide) o.near.push_back(it->index);
    std::sort(o.near.begin(), o.near.end());
    return o.near;
}
// An engaging enemy lines up this far inside the depth reach of its attacks.
constexpr float kDepthInset = 0.1f;
// A side-step along an obstacle that the body already touches: the probe ahead is this much
// thinner than the body, so the touching face itself does not count as in the way.
constexpr float kSideStepSkin = 0.05f;
// Enemies walking up lean away from each other while their bodies are closer than this.
constexpr float kElbowRoom = 0.35f;
constexpr float kWidestBody = 1.0f;  // a capsule radius no enemy exceeds
// A launched body goes up this much harder than a knocked-down one; a juggle pops it up again,
// less each time.
constexpr float kLaunchUp = 1.5f;
constexpr float kJuggleUp = 0.8f;
constexpr float kGuardHold = 0.5f;
const engine::Name kWindUp("WindUp");

// Animator parameters, interned once: the walking and idling ones are set every frame.
const engine::Name kIdle("Idle");
const engine::Name kMovementSpeed("MovementSpeed");
const engine::Name kDefend("Defend");
const engine::Name kHit1("Hit1");
const engine::Name kHit2("Hit2");
const engine::Name kKnockDownUp("KnockDown_Up");
const engine::Name kKnockDownDown("KnockDown_Down");
const engine::Name kKnockDownEnd("KnockDown_End");
const engine::Name kStandUp("StandUp");
const engine::Name kGroundHit("GroundHit");

// Turns `current` towards `target` by at most `maxRadians`, keeping the length of `current`.
// Opposite directions turn about world up, so the body stays upright when it reverses.
engine::Vector3 rotateTowards(engine::Vector3 current, engine::Vector3 target, float maxRadians) {
    using engine::Vector3;
    const float length = current.magnitude();
    if (length < 1e-6f || target.magnitude() < 1e-6f) return current;
    const Vector3 from = current / length;
    const Vector3 to = target.normalized();
    const float angle = std::acos(engine::Mathf::Clamp(Vector3::Dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadians) return to * length;
    Vector3 axis = Vector3::Cross(from, to);
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::up();
    const engine::Quaternion turn =
        engine::Quaternion::AngleAxis(maxRadians * engine::Mathf::Rad2Deg, axis.normalized());
    return (turn * from) * length;
}

template <class C>
C* onMainCamera(engine::World& world) {
    engine::Camera* main = engine::Camera::main(world);
    return main ? main->GetComponent<C>() : nullptr;
}
}  // namespace

void EnemyActions::describe(engine::TypeBuilder<EnemyActions>& t) {
    t.field("target", &EnemyActions::target)
        .field("animator", &EnemyActions::animator)
        .field("GFX", &EnemyActions::GFX)
        .field("rb", &EnemyActions::rb)
        .field("capsule", &EnemyActions::capsule)
        .field("AttackList", &EnemyActions::AttackList)
        .field("PickRandomAttack", &EnemyActions::PickRandomAttack)
        .field("hitZRange", &EnemyActions::hitZRange)
        .field("defendChance", &EnemyActions::defendChance)
        .field("hitRecoveryTime", &EnemyActions::hitRecoveryTime)
        .field("standUpTime", &EnemyActions::standUpTime)
        .field("canDefendDuringAttack", &EnemyActions::canDefendDuringAttack)
        .field("AttackPlayerAirborne", &EnemyActions::AttackPlayerAirborne)
        .field("canHitEnemies", &EnemyActions::canHitEnemies)
        .field("canHitDestroyableObjects", &EnemyActions::canHitDestroyableObjects)
        .field("lastAttackTime", &EnemyActions::lastAttackTime)
        .field("pickARandomName", &EnemyActions::pickARandomName)
        .field("enemyNamesList", &EnemyActions::enemyNamesList)
        .field("enemyName", &EnemyActions::enemyName)
        .field("kind", &EnemyActions::kind)
        .field("attackRangeDistance", &EnemyActions::attackRangeDistance)
        .field("closeRangeDistance", &EnemyActions::closeRangeDistance)
        .field("midRangeDistance", &EnemyActions::midRangeDistance)
        .field("farRangeDistance", &EnemyActions::farRangeDistance)
        .field("RangeMarging", &EnemyActions::RangeMarging)
        .field("walkSpeed", &EnemyActions::walkSpeed)
        .field("walkBackwardSpeed", &EnemyActions::walkBackwardSpeed)
        .field("sightDistance", &EnemyActions::sightDistance)
        .field("attackInterval", &EnemyActions::attackInterval)
        .field("rotationSpeed", &EnemyActions::rotationSpeed)
        .field("lookaheadDistance", &EnemyActions::lookaheadDistance)
        .field("ignoreCliffs", &EnemyActions::ignoreCliffs)
        .field("KnockdownTimeout", &EnemyActions::KnockdownTimeout)
        .field("KnockdownUpForce", &EnemyActions::KnockdownUpForce)
        .field("KnockbackForce", &EnemyActions::KnockbackForce)
        .field("CollisionLayer", &EnemyActions::CollisionLayer)
        .field("randomizeValues", &EnemyActions::randomizeValues)
        .field("zSpreadMultiplier", &EnemyActions::zSpreadMultiplier)
        .field("range", &EnemyActions::range)
        .field("enemyTactic", &EnemyActions::enemyTactic)
        .field("enemyState", &EnemyActions::enemyState)
        .field("windUpTime", &EnemyActions::windUpTime)
        .field("hitStunLimit", &EnemyActions::hitStunLimit)
        .field("breakOut", &EnemyActions::breakOut)
        .field("guardTime", &EnemyActions::guardTime)
        .field("backstepSpeed", &EnemyActions::backstepSpeed)
        .field("backstepTime", &EnemyActions::backstepTime)
        .field("maxJuggleHits", &EnemyActions::maxJuggleHits)
        .field("canBeGrabbed", &EnemyActions::canBeGrabbed)
        .field("telegraphEffect", &EnemyActions::telegraphEffect)
        .field("unblockableTelegraphEffect", &EnemyActions::unblockableTelegraphEffect)
        .field("telegraphSFX", &EnemyActions::telegraphSFX)
        .field("telegraphing", &EnemyActions::telegraphing)
        .field("stunRun", &EnemyActions::stunRun)
        .field("juggleHits", &EnemyActions::juggleHits)
        .field("currentDirection", &EnemyActions::currentDirection)
        .field("targetSpotted", &EnemyActions::targetSpotted)
        .field("cliffSpotted", &EnemyActions::cliffSpotted)
        .field("wallspotted", &EnemyActions::wallspotted)
        .field("isGrounded", &EnemyActions::isGrounded)
        .field("isDead", &EnemyActions::isDead)
        .field("distance", &EnemyActions::distance)
        .field("ZSpread", &EnemyActions::ZSpread)
        .field("distanceToTarget", &EnemyActions::distanceToTarget)
        .op("ATTACK", &EnemyActions::ATTACK)
        .op("Defend", &EnemyActions::Defend)
        .op("CheckForHit", &EnemyActions::CheckForHit)
        .op("KnockDownSequence", &EnemyActions::KnockDownSequence)
        .op("GroundHit", &EnemyActions::GroundHit)
        .op("Ready", &EnemyActions::Ready)
        .op("SetRandomValues", &EnemyActions::SetRandomValues)
        .op("DestroyUnit", &EnemyActions::DestroyUnit)
        .invokes("Ready");
}

// ---- start ----

void EnemyActions::OnStart() {
    // The parts every enemy has, for units put together in code.
    if (!animator) animator = GetComponentInChildren<UnitAnimator>();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!capsule) capsule = GetComponent<engine::CapsuleCollider>();
    if (pickARandomName) enemyName = GetRandomName();
    if (!target) target = world().FindWithTag("Player");
    EnemyManager::getActiveEnemies();
    if (canDefendDuringAttack && std::find(defendableStates.begin(), defendableStates.end(), UNITSTATE::ATTACK) ==
                                     defendableStates.end())
        defendableStates.push_back(UNITSTATE::ATTACK);
    HitLayerMask = engine::LayerMask::GetMask({"Player"});
    if (canHitEnemies) HitLayerMask.value |= engine::LayerMask::GetMask({"Enemy"}).value;
    if (canHitDestroyableObjects) HitLayerMask.value |= engine::LayerMask::GetMask({"DestroyableObject"}).value;
}

std::string EnemyActions::GetRandomName() {
    if (!enemyNamesList) {
        engine::Log("no list of names was found, please create 'EnemyNames.txt' that contains a list of enemy names "
                    "and put it in the 'Resources' folder.");
        return "";
    }
    // Split at every line end character, keeping empty pieces: a file with Windows line ends
    // gives empty pieces between the two characters instead of names ending in a carriage return.
    std::vector<std::string> pieces(1);
    for (char c : enemyNamesList->text) {
        if (c == '\n' || c == '\r')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    // A name another enemy of the fight already wears is drawn again, so two on screen are not
    // both called the same; when every draw is taken, the first name drawn is shared.
    const auto worn = [this](const std::string& n) {
        for (const auto& entry : EnemyManager::enemyList) {
            const engine::GameObject* go = entry.get();
            const EnemyActions* other = go ? go->GetComponent<EnemyActions>() : nullptr;
            if (other && other != this && !other->isDead && other->enemyName == n) return true;
        }
        return false;
    };
    std::string name, shared;
    for (int draw = 0; draw < kNameDraws; ++draw) {
        name = pieces[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pieces.size())))];
        if (name.empty()) continue;
        if (!worn(name)) return name;
        if (shared.empty()) shared = name;
    }
    return shared.empty() ? name : shared;
}

void EnemyActions::SetRandomValues() {
    using engine::Random::Range;
    walkSpeed *= Range(0.8f, 1.2f);
    walkBackwardSpeed *= Range(0.8f, 1.2f);
    attackInterval *= Range(0.7f, 1.5f);
    KnockdownTimeout *= Range(0.7f, 1.5f);
    KnockdownUpForce *= Range(0.8f, 1.2f);
    KnockbackForce *= Range(0.7f, 1.5f);
}

// ---- velocity ----

void EnemyActions::SetVelocity(engine::Vector3 velocity) {
    fixedVelocity = velocity;
    updateVelocity = true;
}

void EnemyActions::OnFixedUpdate() {
    if (!updateVelocity) return;
    if (rb) rb->SetVelocity(fixedVelocity);
    updateVelocity = false;
}

void EnemyActions::Move(engine::Vector3 vector, float speed) {
    if (inState(NoMovementStates)) {
        SetVelocity(engine::Vector3::zero());
        return;
    }
    const float vy = rb ? rb->velocity().y : 0.0f;
    const float fall = engine::Physics::gravity(world()).y * time().fixedDeltaTime;
    SetVelocity({vector.x * speed, vy + fall, vector.z * speed});
}

void EnemyActions::OnLateUpdate() {
    if (!animator) return;
    engine::Animator* engineAnimator = animator->animator.get();
    if (!engineAnimator || !engineAnimator->applyRootMotion) return;
    engine::Transform& model = animator->transform();
    const engine::Vector3 travel = model.localPosition();
    if (travel == engine::Vector3::zero()) return;
    // The clips' travel is along the ground: height stays in the pose, so only X and Z move the unit.
    const float dir = static_cast<float>(FacingValue(currentDirection));
    transform().SetPosition(transform().position() + engine::Vector3{travel.x * dir, 0, travel.z * dir});
    model.SetLocalPosition(engine::Vector3::zero());
}

// ---- facing ----

void EnemyActions::LookAtTarget(engine::Transform* _target) {
    if (!_target) return;
    currentDirection = _target->position().x < transform().position().x ? DIRECTION::Right : DIRECTION::Left;
    if (animator) animator->SetDirection(currentDirection);
    const engine::Vector3 wanted = engine::Vector3::forward() * static_cast<float>(FacingValue(currentDirection));
    const engine::Vector3 forward = rotateTowards(transform().forward(), wanted, rotationSpeed * time().deltaTime);
    transform().SetRotation(engine::Quaternion::LookRotation(forward, engine::Vector3::up()));
}

void EnemyActions::TurnToDir(DIRECTION dir) { FaceAlongStreet(transform(), dir, FacingRule::Enemy); }

// ---- attacking ----

const DamageObject* EnemyActions::lastAttack() const {
    if (lastAttackIndex < 0 || lastAttackIndex >= static_cast<int>(AttackList.size())) return nullptr;
    return &AttackList[static_cast<size_t>(lastAttackIndex)];
}

void EnemyActions::ATTACK() {
    if (!AttackPlayerAirborne && target)
        if (auto* movement = target->GetComponent<PlayerMovement>(); movement && movement->jumpInProgress) return;
    // An enemy without attacks has nothing to swing: it goes on deciding as before.
    if (AttackList.empty()) return;

    const int count = static_cast<int>(AttackList.size());
    if (PickRandomAttack) AttackCounter = engine::Random::Range(0, count);
    AttackCounter = std::clamp(AttackCounter, 0, count - 1);
    const int index = AttackCounter;
    if (!PickRandomAttack) AttackCounter = (AttackCounter + 1) % count;
    AttackWith(index);
}

void EnemyActions::AttackWith(int index, bool armoured) {
    if (index < 0 || index >= static_cast<int>(AttackList.size())) return;
    enemyState = UNITSTATE::ATTACK;
    Move(engine::Vector3::zero(), 0);
    LookAtTarget(target ? &target->transform() : nullptr);
    TurnToDir(currentDirection);
    // The record applied by the hit test is the one whose wind-up and animation play now.
    lastAttackIndex = index;
    counterArmour_ = armoured;
    DamageObject& attack = AttackList[static_cast<size_t>(index)];
    attack.inflictor = &gameObject();
    lastAttackTime = time().time;
    StopCoroutine("WindUpThenStrike");
    StartCoroutine(WindUpThenStrike(index), "WindUpThenStrike");
}

float EnemyActions::WindUpFor(const DamageObject& attack) const {
    const float own = attack.windUp > 0 ? attack.windUp : windUpTime;
    const float scale = CurrentScale(const_cast<EnemyActions*>(this)->world().prefs()).windUp;
    return std::max(kMinTelegraph, own * scale);
}

void EnemyActions::showTelegraph(const DamageObject& attack) {
    const engine::PrefabRef& flash = attack.DefenceOverride && unblockableTelegraphEffect ? unblockableTelegraphEffect
                                                                                          : telegraphEffect;
    const float height = capsule ? capsule->bounds().max().y - transform().position().y + 0.25f : 2.0f;
    if (flash) {
        if (engine::GameObject* f = Instantiate(flash, transform().position() + engine::Vector3{0, height, 0},
                                                engine::Quaternion::identity()))
            f->transform().SetParent(&transform(), true);
    }
    GlobalAudioPlayer::PlaySFXAtPosition(attack.DefenceOverride ? telegraphSFX + "_heavy" : telegraphSFX,
                                         transform().position());
}

engine::Routine EnemyActions::WindUpThenStrike(int index) {
    // The wind-up: a pose and a flash the player can read, then the blow itself.
    telegraphing = true;
    {
        const DamageObject& attack = AttackList[static_cast<size_t>(index)];
        if (animator) animator->SetAnimatorTrigger(kWindUp);
        showTelegraph(attack);
    }
    co_await engine::WaitSeconds{WindUpFor(AttackList[static_cast<size_t>(index)])};
    telegraphing = false;
    if (index >= static_cast<int>(AttackList.size())) {
        Ready();
        co_return;
    }
    DamageObject& attack = AttackList[static_cast<size_t>(index)];
    if (animator) animator->SetAnimatorTrigger(attack.animTrigger);
    lastAttackTime = time().time;
    Invoke("Ready", attack.duration);
}

void EnemyActions::CheckForHit() {
    const DamageObject* recorded = lastAttack();
    if (!recorded) return;
    if (auto* ai = dynamic_cast<EnemyAI*>(this))
        if (EnemyRole* r = role(); r && r->Delivers(*ai, *recorded)) return;
    DamageObject& attack = AttackList[static_cast<size_t>(lastAttackIndex)];
    const engine::Bounds box = HitBox(attack, transform().position(), FacingValue(currentDirection), hitZRange);
    // Collected first: a hit may kill, move or switch off what the query returned.
    std::vector<engine::Ref<engine::GameObject>> struck;
    for (engine::Collider* c :
         engine::Physics::OverlapBox(world(), box.center, box.extents, engine::Quaternion::identity(), HitLayerMask))
        struck.emplace_back(&c->gameObject());
    for (const auto& object : struck) {
        if (!object) continue;
        auto* damagable = FindDamagable<DamageObject>(*object);
        if (!damagable || dynamic_cast<EnemyActions*>(damagable) == this) continue;
        // The difficulty weighs the blow; a blow that hurt at all still hurts.
        DamageObject scaled = attack;
        const float factor = CurrentScale(world().prefs()).damage;
        if (attack.damage > 0) scaled.damage = std::max(1, static_cast<int>(std::lround(attack.damage * factor)));
        Strike(world(), *damagable, scaled);
    }
}

// ---- being hit ----

bool EnemyActions::inState(const std::vector<UNITSTATE>& states) const {
    return std::find(states.begin(), states.end(), enemyState) != states.end();
}

void EnemyActions::interrupt() {
    telegraphing = false;
    counterArmour_ = false;
    guarding_ = false;
    CancelInvoke();
    StopAllCoroutines();
    if (animator) animator->StopAllCoroutines();
}

EnemyRole* EnemyActions::role() const {
    if (!roleLooked_) {
        roleLooked_ = true;
        role_ = gameObject().GetComponent<EnemyRole>();
        roleComponent_ = dynamic_cast<engine::Component*>(role_);
    }
    return roleComponent_ ? role_ : nullptr;
}

int EnemyActions::EffectiveHitStunLimit() const {
    if (hitStunLimit <= 0) return 0;
    return std::max(1, hitStunLimit + CurrentScale(const_cast<EnemyActions*>(this)->world().prefs()).hitStun);
}

bool EnemyActions::Armoured() const {
    if (enemyState != UNITSTATE::ATTACK) return false;
    const DamageObject* attack = lastAttack();
    return counterArmour_ || (attack && attack->armour);
}

void EnemyActions::countStun() {
    const float now = time().time;
    const bool down = enemyState == UNITSTATE::KNOCKDOWN || enemyState == UNITSTATE::KNOCKDOWNGROUNDED ||
                      enemyState == UNITSTATE::GROUNDHIT || enemyState == UNITSTATE::STANDUP;
    stunRun = !down && now - lastStunTime_ > kStunRunGap ? 1 : stunRun + 1;
    lastStunTime_ = now;
}

bool EnemyActions::breaksOut() const {
    const int limit = EffectiveHitStunLimit();
    if (limit <= 0 || stunRun < limit) return false;
    // Lying and getting up keep the run going.
    const bool down = enemyState == UNITSTATE::KNOCKDOWN || enemyState == UNITSTATE::KNOCKDOWNGROUNDED ||
                      enemyState == UNITSTATE::GROUNDHIT || enemyState == UNITSTATE::STANDUP;
    return down || time().time - lastStunTime_ <= kStunRunGap;
}

HitOutcome EnemyActions::Hit(DamageObject& d) {
    lastHitOutcome_ = HitOutcome::Ignored;
    // A late blow or a projectile reaching a corpse would stop its removal.
    if (isDead) return lastHitOutcome_;
    if (enemyState == UNITSTATE::KNOCKDOWN && launched_) return lastHitOutcome_ = juggle(d);
    if (!inState(HitableStates)) return lastHitOutcome_;
    const bool grounded = enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
    if (grounded && !d.isGroundAttack) return lastHitOutcome_;

    const engine::Vector3 own = transform().position();
    engine::GameObject* inflictor = d.inflictor.get();
    // Without an inflictor the blow counts as coming from where the enemy stands.
    const engine::Vector3 from = inflictor ? inflictor->transform().position() : own;
    const bool fromFront = (from.x < own.x) == (currentDirection == DIRECTION::Right) || from.x == own.x;

    // A role's guard (a shield) and armour come before anything the blow would interrupt.
    if (EnemyRole* r = role(); r && enemyState != UNITSTATE::GRABBED && r->Guards(d, fromFront)) {
        if (animator) animator->ShowDefendEffect();
        GlobalAudioPlayer::PlaySFXAtPosition("DefendHit", own);
        return lastHitOutcome_ = HitOutcome::Blocked;
    }
    if (guarding_ && !d.DefenceOverride) {
        Defend();
        return lastHitOutcome_ = HitOutcome::Blocked;
    }
    if (Armoured() && !grounded) {
        countStun();
        GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, own);
        ShowHitEffectAtPosition({own.x, from.y + d.collHeight, own.z});
        if (auto* health = GetComponent<HealthSystem>()) health->SubstractHealth(d.damage);
        return lastHitOutcome_ = HitOutcome::Landed;
    }
    // The end of a run of hits: the blow meets the break-out instead of another flinch.
    if (!d.DefenceOverride && enemyState != UNITSTATE::GRABBED && !grounded && enemyState != UNITSTATE::GROUNDHIT &&
        breaksOut()) {
        interrupt();
        stunRun = 0;
        guarding_ = true;
        Defend();
        StartCoroutine(BreakOutRoutine(d.inflictor), "BreakOut");
        return lastHitOutcome_ = HitOutcome::Blocked;
    }

    const bool heldNow = enemyState == UNITSTATE::GRABBED;
    if (!heldNow) interrupt();
    Move(engine::Vector3::zero(), 0);
    lastAttackTime = time().time;
    if ((enemyState == UNITSTATE::GROUNDHIT || grounded) && !d.isGroundAttack) return lastHitOutcome_;

    if (!heldNow && !d.DefenceOverride && inState(defendableStates) && defendChance > engine::Random::Range(0, 100)) {
        lastHitOutcome_ = HitOutcome::Blocked;
        Defend();
        return lastHitOutcome_;
    }
    lastHitOutcome_ = HitOutcome::Landed;
    countStun();

    GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, own);
    ShowHitEffectAtPosition({own.x, from.y + d.collHeight, own.z});

    if (auto* shake = onMainCamera<CamShake>(world())) shake->Shake(kHitShake);
    if (d.slowMotionEffect)
        if (auto* slow = onMainCamera<CamSlowMotionDelay>(world())) slow->StartSlowMotionDelay(kHitSlowMotion);

    if (auto* health = GetComponent<HealthSystem>()) {
        health->SubstractHealth(d.damage);
        if (health->CurrentHp == 0) return lastHitOutcome_;
    }
    // Held, it takes the knees where it is: the holder decides when it goes.
    if (heldNow) {
        if (animator) animator->SetAnimatorTrigger(kHit1);
        return lastHitOutcome_;
    }

    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED) {
        StopAllCoroutines();
        enemyState = UNITSTATE::GROUNDHIT;
        StartCoroutine(GroundHit(), "GroundHit");
        return lastHitOutcome_;
    }

    TurnToDir(from.x <= own.x ? DIRECTION::Right : DIRECTION::Left);

    if (d.knockDown || d.launch) {
        launched_ = d.launch;
        juggleHits = 0;
        upForceFactor_ = d.launch ? kLaunchUp : 1.0f;
        backForceFactor_ = d.launch ? 0.3f : 1.0f;
        StartCoroutine(KnockDownSequence(inflictor), "KnockDownSequence");
        return lastHitOutcome_;
    }

    if (animator) animator->SetAnimatorTrigger(engine::Random::Range(1, 3) == 1 ? kHit1 : kHit2);
    enemyState = UNITSTATE::HIT;
    if (inflictor)
        LookAtTarget(&inflictor->transform());
    if (animator) animator->AddForce(-KnockbackForce);

    if (enemyTactic != ENEMYTACTIC::ENGAGE) EnemyManager::setAgressive(&gameObject());
    Invoke("Ready", hitRecoveryTime);
    return lastHitOutcome_;
}

HitOutcome EnemyActions::juggle(DamageObject& d) {
    // In the air after a launch: a bounded number of blows keep it up, then it must come down.
    if (juggleHits >= maxJuggleHits) return HitOutcome::Ignored;
    ++juggleHits;
    countStun();
    const engine::Vector3 own = transform().position();
    GlobalAudioPlayer::PlaySFXAtPosition(d.hitSFX, own);
    ShowHitEffectAtPosition({own.x, own.y + 0.8f, own.z});
    if (auto* health = GetComponent<HealthSystem>()) {
        health->SubstractHealth(d.damage);
        if (health->CurrentHp == 0) return HitOutcome::Landed;
    }
    StopCoroutine("KnockDownSequence");
    upForceFactor_ = kJuggleUp / static_cast<float>(juggleHits);
    backForceFactor_ = 0.3f;
    if (rb) rb->SetVelocity({rb->velocity().x * 0.3f, 0, 0});
    StartCoroutine(KnockDownSequence(d.inflictor.get()), "KnockDownSequence");
    return HitOutcome::Landed;
}

engine::Routine EnemyActions::BreakOutRoutine(engine::Ref<engine::GameObject> from) {
    // Guard or step back first, as the template says; every break-out ends in a counter that
    // the next blow cannot stop.
    if (breakOut == BREAKOUT::BLOCK) {
        co_await engine::WaitSeconds{guardTime};
    } else if (breakOut == BREAKOUT::BACKSTEP) {
        enemyState = UNITSTATE::DEFEND;
        const float away = from && from->transform().position().x > transform().position().x ? -1.0f : 1.0f;
        for (float t = 0; t < backstepTime; t += time().fixedDeltaTime) {
            const float vy = rb ? rb->velocity().y : 0.0f;
            SetVelocity({away * backstepSpeed, vy, 0});
            co_await engine::NextFixedStep{};
        }
        SetVelocity(engine::Vector3::zero());
    }
    guarding_ = false;
    if (isDead || AttackList.empty()) {
        Ready();
        co_return;
    }
    // The quickest blow of the list answers.
    int quickest = 0;
    for (int i = 1; i < static_cast<int>(AttackList.size()); ++i)
        if (AttackList[static_cast<size_t>(i)].duration < AttackList[static_cast<size_t>(quickest)].duration)
            quickest = i;
    AttackWith(quickest, true);
}

void EnemyActions::Defend() {
    enemyState = UNITSTATE::DEFEND;
    if (animator) {
        animator->ShowDefendEffect();
        animator->SetAnimatorTrigger(kDefend);
    }
    GlobalAudioPlayer::PlaySFXAtPosition("DefendHit", transform().position());
    if (animator) animator->SetDirection(currentDirection);
    // The guard clip ends the block; should it not play (a model without it), the block still
    // ends, so an enemy never stands guarding for good.
    if (!guarding_) {
        CancelInvoke("Ready");
        Invoke("Ready", kGuardHold);
    }
}

void EnemyActions::ShowHitEffectAtPosition(engine::Vector3 pos) {
    Instantiate(engine::Resources::Load<engine::Prefab>("HitEffect"), pos, engine::Quaternion::identity());
}

engine::Routine EnemyActions::KnockDownSequence(engine::GameObject* inflictorObject) {
    engine::Ref<engine::GameObject> inflictor = inflictorObject;
    enemyState = UNITSTATE::KNOCKDOWN;
    if (EnemyRole* r = role()) r->KnockedDown();
    co_await engine::NextFixedStep{};

    DIRECTION dir = DIRECTION::Left;
    if (inflictor)
        dir = inflictor->transform().position().x <= transform().position().x ? DIRECTION::Right : DIRECTION::Left;
    currentDirection = dir;
    if (animator) {
        animator->SetDirection(dir);
        animator->SetAnimatorTrigger(kKnockDownUp);
    }
    TurnToDir(dir);

    float away = static_cast<float>(-FacingValue(dir));
    if (throwAway_ != 0) {
        away = throwAway_;
        // Facing back towards the thrower as it flies.
        currentDirection = away < 0 ? DIRECTION::Left : DIRECTION::Right;
        if (animator) animator->SetDirection(currentDirection);
        TurnToDir(currentDirection);
    }
    KnockdownFlight flight;
    flight.push = {KnockbackForce * backForceFactor_ * away, KnockdownUpForce * upForceFactor_, 0};
    flight.liftInTheAir = true;  // a juggled body is popped up again
    flight.grounded = [this] { return IsGrounded(); };
    flight.setVelocity = [this](engine::Vector3 v) { SetVelocity(v); };
    flight.verticalSpeed = [this] { return rb ? rb->velocity().y : -1.0f; };
    flight.falling = [this] {
        if (animator) animator->SetAnimatorTrigger(kKnockDownDown);
    };
    flight.eachStepInTheAir = [this] { thrownSweep(); };
    co_await FlyKnockedDown(*this, std::move(flight));
    launched_ = false;
    thrownBy_.reset();
    throwAway_ = 0;
    upForceFactor_ = backForceFactor_ = 1;

    if (animator) {
        animator->SetAnimatorTrigger(kKnockDownEnd);
        animator->SetAnimatorFloat(kMovementSpeed, 0);
    }
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().position());
    if (animator) animator->ShowDustEffectLand();
    enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
    Move(engine::Vector3::zero(), 0);
    if (auto* shake = onMainCamera<CamShake>(world())) shake->Shake(kLandingShake);
    if (animator) animator->ShowDustEffectLand();

    const engine::Vector3 fromVelocity = rb ? rb->velocity() : engine::Vector3::zero();
    for (float t = 0; t < 1;) {
        const engine::Vector3 v = rb ? rb->velocity() : engine::Vector3::zero();
        const float fall = engine::Physics::gravity(world()).y * time().fixedDeltaTime;
        const engine::Vector3 a{fromVelocity.x, v.y + fall, fromVelocity.z};
        const engine::Vector3 b{0, v.y, 0};
        SetVelocity(engine::Vector3::Lerp(a, b, engine::Mathf::Clamp01(t)));
        t += time().deltaTime * 2;
        co_await engine::NextFixedStep{};
    }

    Move(engine::Vector3::zero(), 0);
    co_await engine::WaitSeconds{KnockdownTimeout};
    enemyState = UNITSTATE::STANDUP;
    if (animator) animator->SetAnimatorTrigger(kStandUp);
    Invoke("Ready", standUpTime);
}

engine::Routine EnemyActions::GroundHit() {
    CancelInvoke();
    GlobalAudioPlayer::PlaySFXAtPosition("EnemyGroundPunchHit", transform().position());
    if (animator) animator->SetAnimatorTrigger(kGroundHit);
    co_await engine::WaitSeconds{KnockdownTimeout};
    if (!isDead && animator) animator->SetAnimatorTrigger(kStandUp);
    Invoke("Ready", standUpTime);
}

// ---- walking ----

bool EnemyActions::clearPathAhead() { return IsGrounded() && !WallSpotted() && !PitfallSpotted(); }

void EnemyActions::WalkTo(float proximityRange, float movementMargin) {
    LookAtTarget(target ? &target->transform() : nullptr);
    enemyState = UNITSTATE::WALK;
    if (!target) return;

    const bool engage = enemyTactic == ENEMYTACTIC::ENGAGE;
    const float depthReach = hitZRange * 0.5f;  // the depth from which a blow counts as in range
    const float zs = engage ? engageDepth(std::max(0.0f, std::min(attackRangeDistance, depthReach - kDepthInset)))
                            : ZSpread;

    const engine::Vector3 own = transform().position();
    const engine::Vector3 goal = target->transform().position();
    const float dx = goal.x - own.x;
    // Close along X but too far away in depth: an engaging enemy keeps closing in rather than
    // standing or backing off along X, which would never bring the depth into reach.
    const bool depthOutOfReach = engage && std::fabs(goal.z - own.z) >= depthReach;
    if (distance >= proximityRange || depthOutOfReach) {
        moveDirection = engine::Vector3{dx, 0, goal.z - (own.z + zs)}.normalized() + elbowRoom();
        if (clearPathAhead() || (isGrounded && sideStep(moveDirection))) {
            Move(moveDirection.normalized(), walkSpeed);
            if (animator) animator->SetAnimatorFloat(kMovementSpeed, rb ? rb->velocity().sqrMagnitude() : 0.0f);
            return;
        }
    } else if (distance <= proximityRange - movementMargin) {
        moveDirection = {-dx, 0, 0};
        if (clearPathAhead()) {
            Move(moveDirection.normalized(), walkBackwardSpeed);
            if (animator) animator->SetAnimatorFloat(kMovementSpeed, rb ? -rb->velocity().sqrMagnitude() : 0.0f);
            return;
        }
    }
    Move(engine::Vector3::zero(), 0);
    if (animator) animator->SetAnimatorFloat(kMovementSpeed, 0);
}

float EnemyActions::engageDepth(float deepest) const {
    // The engaging enemies share out the depth band in front of and behind the target line in
    // the order in which they stand in depth, so nobody crosses another's path to its place.
    int count = 0, rank = 0;
    bool listed = false;
    const float ownZ = transform().position().z;
    for (const auto& entry : EnemyManager::activeEnemies) {
        engine::GameObject* go = entry.get();
        const EnemyActions* other = go ? go->GetComponent<EnemyActions>() : nullptr;
        if (!other || other->isDead || other->enemyTactic != ENEMYTACTIC::ENGAGE || other->target != target ||
            !go->activeInHierarchy())
            continue;
        ++count;
        if (other == this) {
            listed = true;
            continue;
        }
        // The one nearest the camera (largest Z) takes the place nearest the camera; a tie goes
        // by the order of the list.
        const float z = other->transform().position().z;
        if (z > ownZ || (z == ownZ && !listed)) ++rank;
    }
    // Not registered (an enemy set up by hand): its own offset, kept within reach.
    if (!listed) return engine::Mathf::Clamp(ZSpread, -deepest, deepest);
    if (count < 2) return 0;
    // The group's spacing (a body width times zSpreadMultiplier), closed up when the band is too
    // shallow for all of them. The offset is subtracted from the target's Z: the first rank,
    // nearest the camera, has the most negative one.
    const float spacing = std::min(zSpreadMultiplier * 2 * capsuleRadius(), 2 * deepest / static_cast<float>(count - 1));
    return spacing * (static_cast<float>(rank) - static_cast<float>(count - 1) / 2);
}

engine::Vector3 EnemyActions::elbowRoom() const {
    // Walking up beside another enemy, each leans away from the other, so a group coming in
    // does not arrive as one knot of bodies; the lean fades out at a hand's width apart.
    engine::Vector3 lean;
    const engine::Vector3 own = transform().position();
    // Anyone further than this is out of reach whatever its size: skipped before its logic is
    // looked up, so a crowded street costs little.
    const float farthest = capsuleRadius() + kWidestBody + kElbowRoom;
    for (uint32_t i : EnemiesNear(world(), own.x, own.z, farthest)) {
        engine::GameObject* go = EnemyManager::activeEnemies[i].get();
        if (!go || go == &gameObject()) continue;
        const engine::Vector3 p = go->transform().position();
        engine::Vector3 away{own.x - p.x, 0, own.z - p.z};
        const float d = away.magnitude();
        if (d >= farthest || d < 1e-4f) continue;
        const EnemyActions* other = go->GetComponent<EnemyActions>();
        if (!other || other->isDead || !go->activeInHierarchy()) continue;
        const float reach = capsuleRadius() + other->capsuleRadius() + kElbowRoom;
        if (d >= reach) continue;
        lean = lean + away * ((reach - d) / (reach * d));
    }
    return lean;
}

bool EnemyActions::sideStep(engine::Vector3 wanted) {
    // Blocked on the way (a crate, a dumpster): walk round the obstacle across the wanted way -
    // in depth when heading mostly along the street, along it when heading mostly in depth - on
    // the side taken last time if it is still clear (so it does not turn back halfway round),
    // else first on the side the wanted way leans to.
    if (!capsule) return false;
    const bool acrossInDepth = std::fabs(wanted.x) >= std::fabs(wanted.z);
    const float lean = acrossInDepth ? wanted.z : wanted.x;
    float& taken = acrossInDepth ? sideStepZ : sideStepX;
    const float first = taken != 0 ? taken : (lean < 0 ? -1.0f : 1.0f);
    const float r = capsuleRadius();
    for (const float side : {first, -first}) {
        const engine::Vector3 step = acrossInDepth ? engine::Vector3{0, 0, side} : engine::Vector3{side, 0, 0};
        const engine::Vector3 centre = transform().position() + capsule->center() + step * lookaheadDistance;
        if (engine::Physics::CheckSphere(world(), centre, std::max(0.0f, r - kSideStepSkin), CollisionLayer)) continue;
        if (!ignoreCliffs) {
            const engine::Vector3 origin =
                transform().position() + engine::Vector3{0, kPitfallHeight, 0} + step * (r + lookaheadDistance);
            if (!engine::Physics::Raycast(world(), origin, engine::Vector3::down(), kPitfallDepth, CollisionLayer)) continue;
        }
        moveDirection = step;
        taken = side;
        return true;
    }
    return false;
}

// ---- probes ----

float EnemyActions::capsuleRadius() const { return capsule ? capsule->radius() : 0.0f; }

bool EnemyActions::IsGrounded() {
    if (!capsule) return isGrounded = false;
    return isGrounded = CapsuleOnGround(world(), *capsule, CollisionLayer, kGroundReach);
}

bool EnemyActions::WallSpotted() {
    if (!capsule) return wallspotted = false;
    const engine::Vector3 centre =
        transform().position() + capsule->center() + moveDirection.normalized() * lookaheadDistance;
    wallspotted = engine::Physics::CheckSphere(world(), centre, capsuleRadius(), CollisionLayer);
    return wallspotted;
}

bool EnemyActions::PitfallSpotted() {
    if (ignoreCliffs) return cliffSpotted = false;
    const float ahead = (capsuleRadius() + lookaheadDistance) * moveDirection.normalized().x;
    const engine::Vector3 origin = transform().position() + engine::Vector3{ahead, kPitfallHeight, 0};
    cliffSpotted = !engine::Physics::Raycast(world(), origin, engine::Vector3::down(), kPitfallDepth, CollisionLayer);
    return cliffSpotted;
}

// ---- ending actions ----

void EnemyActions::Ready() {
    // A break-out's guard holds until its counter, whatever clip ends first.
    if (guarding_) {
        enemyState = UNITSTATE::DEFEND;
        return;
    }
    // A knockdown does not end a run of hits: getting up, the enemy counts on from there, so a
    // blow on it as it rises meets its break-out.
    if (enemyState == UNITSTATE::STANDUP && stunRun > 0) lastStunTime_ = time().time;
    enemyState = UNITSTATE::IDLE;
    telegraphing = false;
    counterArmour_ = false;
    if (animator) {
        animator->SetAnimatorTrigger(kIdle);
        animator->SetAnimatorFloat(kMovementSpeed, 0);
    }
    Move(engine::Vector3::zero(), 0);
}

void EnemyActions::DestroyUnit() {
    if (!OnUnitDestroy.empty()) OnUnitDestroy.Raise(&gameObject());
}

}  // namespace game
