/*
 * Runs an enemy's decisions: Update measures the target, waits until it has been seen, then lets
 * the role decide or falls back on AI, which attacks, walks or stands through the inherited
 * actions. Start puts the enemy in the shared EnemyManager list, whose order gives its depth
 * offset and from which Death removes it. Death also switches the deciding off and pays the
 * wallet.
 */
#include "game/fight/enemies/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "game/fight/enemies/EnemyManager.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "game/base/Wallet.h"
#include "platform/physics/Collision.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyAI)

namespace {
constexpr float kZSpreadDelay = 0.1f;
constexpr float kFlickerDelay = 2.0f;
// A spread larger than the attack range is pulled back just inside it.
constexpr float kZSpreadInset = 0.1f;
}  // namespace

void EnemyAI::describe(engine::TypeBuilder<EnemyAI>& t) {
    t.field("point", &EnemyAI::point)
        .field("coinmanager", &EnemyAI::coinmanager)
        .field("coinmanager2", &EnemyAI::coinmanager2)
        .field("enableAI", &EnemyAI::enableAI)
        .field("diesOnPlayerContact", &EnemyAI::diesOnPlayerContact)
        .op("SetZSpread", &EnemyAI::SetZSpread)
        .op("SetEnemyTactic", &EnemyAI::SetEnemyTacticNumber)
        .op("Death", &EnemyAI::Death)
        .invokes("SetZSpread");
}

void EnemyAI::Start() {
    // Entries left by an unloaded scene would shift this enemy's place in the depth spread.
    EnemyManager::PruneEnemyList();
    EnemyManager::enemyList.emplace_back(&gameObject());
    // For now this is the place in the list, counted from 0; SetZSpread turns it into a distance.
    ZSpread = static_cast<float>(EnemyManager::enemyList.size() - 1);
    // The delay lets enemies that start together all register first, so that the group size is
    // known.
    Invoke("SetZSpread", kZSpreadDelay);
    if (randomizeValues) SetRandomValues();
    OnStart();
}

// Expects the list place in ZSpread and overwrites it with metres, so it is meant to run once
// after Start. The places are centred on zero: three enemies of radius 0.4 with a multiplier of 1
// get -0.8, 0 and 0.8.
void EnemyAI::SetZSpread() {
    EnemyManager::PruneEnemyList();
    const float i = ZSpread;
    const float n = static_cast<float>(EnemyManager::enemyList.size());
    const float r = capsule ? capsule->radius() : 0.0f;
    ZSpread = zSpreadMultiplier * 2 * r * (i - (n - 1) / 2);
    if (ZSpread > attackRangeDistance) ZSpread = attackRangeDistance - kZSpreadInset;
    // A wave system hands out the tactics when its wave has come in. Without one, the group
    // that has just registered is distributed now, so that no more than the limit engage.
    if (!EnemyManager::HasWaveSystem(world())) EnemyManager::SetEnemyTactics();
}

void EnemyAI::Update() {
    if (!target || !enableAI) {
        Ready();
        return;
    }
    // Measured in the states that make no decision too, because the sight test below and WalkTo
    // use the stored distances.
    range = GetDistanceToTarget();
    if (isDead) return;
    if (inState(ActiveAIStates) && targetSpotted) {
        // A role that returns true has used up the frame, and the plain decision is skipped.
        if (EnemyRole* r = role(); r && r->Decide(*this)) return;
        AI();
        return;
    }
    if (distanceToTarget.magnitude() < sightDistance) targetSpotted = true;
}

// Judges mostly by the distance along X, and the order of the tests matters. With an
// attackRangeDistance of 1.5 and a hitZRange of 2, a target 1 m along and 0.5 m deep is in
// ATTACKRANGE, but at 1.2 m deep it is in CLOSERANGE, since half of hitZRange counts to each side.
RANGE EnemyAI::GetDistanceToTarget() {
    if (!target) return RANGE::FARRANGE;
    distanceToTarget = target->transform().position() - transform().position();
    distance = distanceToTarget.magnitude();
    const float ax = std::fabs(distanceToTarget.x);
    const float az = std::fabs(distanceToTarget.z);
    if (ax <= attackRangeDistance) return az < hitZRange * 0.5f ? RANGE::ATTACKRANGE : RANGE::CLOSERANGE;
    if (ax < midRangeDistance) return RANGE::CLOSERANGE;
    if (ax > closeRangeDistance && distance < farRangeDistance) return RANGE::MIDRANGE;
    return RANGE::FARRANGE;
}

// Needs a target: Update has checked it, and a caller of PlainAI must have one as well.
void EnemyAI::AI() {
    LookAtTarget(&target->transform());
    if (range == RANGE::ATTACKRANGE && !cliffSpotted) {
        // lastAttackTime is renewed by the strike and by blows that interrupt the enemy, so the
        // interval starts over after those.
        if (time().time - lastAttackTime > attackInterval)
            ATTACK();
        else
            Ready();
        return;
    }
    const bool inReach = range == RANGE::ATTACKRANGE;  // with a drop ahead
    switch (enemyTactic) {
        case ENEMYTACTIC::ENGAGE:
            if (!inReach) WalkTo(attackRangeDistance, 0);
            break;
        case ENEMYTACTIC::KEEPCLOSEDISTANCE:
            // The zero margin removes the band in which WalkTo stands still. At 2.5 m, with a keep
            // distance of 3 and a margin of 1, it would stand; with 0 it backs away from the drop.
            WalkTo(closeRangeDistance, inReach ? 0 : RangeMarging);
            break;
        case ENEMYTACTIC::KEEPMEDIUMDISTANCE:
            WalkTo(midRangeDistance, RangeMarging);
            break;
        case ENEMYTACTIC::KEEPFARDISTANCE:
            WalkTo(farRangeDistance, RangeMarging);
            break;
        case ENEMYTACTIC::STANDSTILL:
            Ready();
            break;
    }
}

void EnemyAI::Death() {
    // A second contact or a late hit on the body pays nothing and announces nothing again.
    if (isDead) return;
    // Ends pending calls and routines before the ones below start; done later, it would stop the
    // flicker as well.
    CancelInvoke();
    StopAllCoroutines();
    enableAI = false;
    isDead = true;
    if (animator) animator->SetAnimatorBool("isDead", true);
    Move(engine::Vector3::zero(), 0);
    EnemyManager::RemoveEnemyFromList(&gameObject());
    gameObject().SetLayer("Default");
    // Must be tested before enemyState becomes DEATH. An enemy already on the ground plays the
    // ground hit instead of falling again.
    if (enemyState == UNITSTATE::KNOCKDOWNGROUNDED)
        StartCoroutine(GroundHit(), "GroundHit");
    else if (animator)
        animator->SetAnimatorTrigger("Death");
    GlobalAudioPlayer::PlaySFXAtPosition("EnemyDeath", transform().position());
    if (animator) StartCoroutine(animator->FlickerCoroutine(kFlickerDelay), "FlickerCoroutine");
    enemyState = UNITSTATE::DEATH;
    DestroyUnit();

    // Keeps the new balance, not the amount paid.
    coinmanager = Wallet::Add(world(), point);
    coinmanager2 = world().prefs().GetInt(PrefKeys::kBest2);
}

void EnemyAI::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.gameObject->CompareTag("Death")) Death();
    if (diesOnPlayerContact && collision.gameObject->CompareTag("Player")) Death();
}

}  // namespace game
