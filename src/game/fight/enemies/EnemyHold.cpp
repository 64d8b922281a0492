// An enemy held by the player and thrown: the holder keeps it in front of itself, blows land on
// it without making it flinch, it breaks free after the holder's hold time (HoldRoutine), and
// thrown, it flies as a knockdown that strikes every other enemy in its way once.

#include <algorithm>

#include "game/fight/enemies/EnemyActions.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/physics/Physics.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

namespace {
constexpr float kHeldDistance = 0.75f;  // in front of the holder
constexpr float kBreakFree = 1.8f;      // seconds a hold lasts at most, if the holder never lets go
constexpr float kThrowUp = 0.9f;        // factors on the knockdown's forces
constexpr float kThrowAway = 2.2f;
}  // namespace

bool EnemyActions::TakeHold(engine::GameObject* holder) {
    // Only a dazed enemy (reeling from a blow) can be taken hold of.
    if (!holder || isDead || !canBeGrabbed || enemyState != UNITSTATE::HIT) return false;
    interrupt();
    enemyState = UNITSTATE::GRABBED;
    holder_ = holder;
    stunRun = 0;
    Move(engine::Vector3::zero(), 0);
    StartCoroutine(HoldRoutine(), "HoldRoutine");
    return true;
}

engine::Routine EnemyActions::HoldRoutine() {
    float held = 0;
    while (enemyState == UNITSTATE::GRABBED && holder_ && held < kBreakFree) {
        // Kept in front of the holder, facing it.
        const engine::Transform& h = holder_->transform();
        const float side = transform().position().x < h.position().x ? -1.0f : 1.0f;
        const engine::Vector3 spot{h.position().x + side * kHeldDistance, transform().position().y, h.position().z};
        transform().SetPosition(spot);
        LookAtTarget(&holder_->transform());
        SetVelocity(engine::Vector3::zero());
        co_await engine::NextFixedStep{};
        held += time().fixedDeltaTime;
    }
    if (enemyState == UNITSTATE::GRABBED) LetGo();
}

void EnemyActions::LetGo() {
    if (enemyState != UNITSTATE::GRABBED) return;
    holder_.reset();
    StopCoroutine("HoldRoutine");
    Ready();
}

void EnemyActions::Thrown(DIRECTION dir, DamageObject& blow, DamageObject& impact) {
    if (enemyState != UNITSTATE::GRABBED) return;
    engine::GameObject* thrower = holder_.get();
    StopCoroutine("HoldRoutine");
    holder_.reset();
    enemyState = UNITSTATE::IDLE;
    // It flies the way it is thrown from where it is held (never set down elsewhere: a fence
    // or a wall may stand beside the holder).
    throwAway_ = static_cast<float>(FacingValue(dir));  // Right (-1) is world -X
    thrownBy_ = thrower;
    thrownImpact_ = impact;
    struckInFlight_.clear();
    if (auto* health = GetComponent<HealthSystem>()) {
        health->SubstractHealth(blow.damage);
        if (health->CurrentHp == 0) return;
    }
    GlobalAudioPlayer::PlaySFXAtPosition(blow.hitSFX, transform().position());
    launched_ = false;
    upForceFactor_ = kThrowUp;
    backForceFactor_ = kThrowAway;
    StartCoroutine(KnockDownSequence(thrower), "KnockDownSequence");
}

void EnemyActions::thrownSweep() {
    if (!thrownBy_ || !capsule) return;
    const engine::Bounds b = capsule->bounds();
    const engine::LayerMask kEnemies = engine::LayerMask::GetMask({"Enemy"});
    for (engine::Collider* c : engine::Physics::OverlapBox(world(), b.center, b.extents * 1.15f,
                                                           engine::Quaternion::identity(), kEnemies)) {
        engine::GameObject* go = &c->gameObject();
        if (go == &gameObject() || !go->CompareTag("Enemy")) continue;
        if (std::any_of(struckInFlight_.begin(), struckInFlight_.end(), [go](const auto& r) { return r.get() == go; }))
            continue;
        struckInFlight_.emplace_back(go);
        auto* other = FindDamagable<DamageObject>(*go);
        if (!other) continue;
        thrownImpact_.inflictor = thrownBy_;
        StrikeFeel feel;
        feel.impact = c->bounds().center;
        Strike(world(), *other, thrownImpact_, feel);
    }
}

}  // namespace game
