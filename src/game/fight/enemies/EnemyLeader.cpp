/*
 * Drives a leader through one-way phases: Start silences its EnemyAI, Update waits for a reason to
 * begin the entrance, and the entrance hands control back to the AI. Update then watches health
 * for the single change to phase two, after which Decide can override the AI with a charge or a
 * slam. The phase number gates every step, and lastPattern is the shared clock that spaces the
 * special moves. While charging, the routine drives the EnemyAI's state, armour and velocity
 * itself, and ends by calling Ready.
 */
#include "game/fight/enemies/EnemyLeader.h"

#include <algorithm>
#include <cmath>

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/fight/unit/LeaderEvents.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

FB_REGISTER_COMPONENT(EnemyLeader)

namespace {
const engine::Name kWindUp("WindUp");
const engine::Name kCharge("Charge");
}  // namespace

void EnemyLeader::describe(engine::TypeBuilder<EnemyLeader>& t) {
    t.field("displayName", &EnemyLeader::displayName)
        .field("entranceTime", &EnemyLeader::entranceTime)
        .field("entranceDistance", &EnemyLeader::entranceDistance)
        .field("entranceWait", &EnemyLeader::entranceWait)
        .field("musicSting", &EnemyLeader::musicSting)
        .field("roarSFX", &EnemyLeader::roarSFX)
        .field("phaseTwoAt", &EnemyLeader::phaseTwoAt)
        .field("helperTemplate", &EnemyLeader::helperTemplate)
        .field("helpers", &EnemyLeader::helpers)
        .field("patternInterval", &EnemyLeader::patternInterval)
        .field("slamAttack", &EnemyLeader::slamAttack)
        .field("chargeAttack", &EnemyLeader::chargeAttack)
        .field("chargeSpeed", &EnemyLeader::chargeSpeed)
        .field("chargeTime", &EnemyLeader::chargeTime)
        .field("chargeMinDistance", &EnemyLeader::chargeMinDistance)
        .field("phase", &EnemyLeader::phase)
        .field("charging", &EnemyLeader::charging)
        .field("helpersCalled", &EnemyLeader::helpersCalled)
        .field("lastPattern", &EnemyLeader::lastPattern);
}

// Remembers whether the AI was on before turning it off, because Entrance can no longer read that
// from enableAI.
void EnemyLeader::Start() {
    // Its wave switches it on: it stands still until the player comes into view.
    if (phase != 0) return;
    if (auto* ai = GetComponent<EnemyAI>()) {
        wasDeciding_ = ai->enableAI;
        ai->enableAI = false;
    }
    switchedOn_ = time().time;
}

// Setting phase to 1 stops Update from starting a second entrance. The AI comes back on only if it
// was on before Start and the leader is still alive.
engine::Routine EnemyLeader::Entrance() {
    phase = 1;
    auto* ai = GetComponent<EnemyAI>();
    auto* health = GetComponent<HealthSystem>();
    const bool wasOn = wasDeciding_;
    if (ai) ai->enableAI = false;
    if (health) health->invulnerable = true;
    if (!LeaderEvents::onEntrance.empty()) LeaderEvents::onEntrance.Raise(&gameObject(), entranceTime);
    GlobalAudioPlayer::PlaySFX(musicSting);
    co_await engine::WaitSeconds{entranceTime};
    if (health) health->invulnerable = false;
    if (ai && wasOn && !ai->isDead) ai->enableAI = true;
    lastPattern = time().time;
}

void EnemyLeader::Update() {
    if (phase == 0) {
        auto* ai = GetComponent<EnemyAI>();
        engine::GameObject* player = ai ? ai->target.get() : nullptr;
        // Only the distance along X counts; a player far off in depth still triggers the entrance.
        const bool near = player && std::fabs(player->transform().position().x - transform().position().x) <= entranceDistance;
        // Hit before it was seen (a thrown body, a script), it enters at once.
        auto* health = GetComponent<HealthSystem>();
        const bool waited = time().time - switchedOn_ >= entranceWait;
        if (near || waited || (health && health->CurrentHp < health->MaxHp)) StartCoroutine(Entrance(), "Entrance");
        return;
    }
    if (phase != 1) return;
    auto* health = GetComponent<HealthSystem>();
    // A blow that takes the last health skips phase two, so a dead leader calls no helpers.
    if (!health || health->CurrentHp <= 0) return;
    // The threshold is inclusive: with MaxHp 100 and phaseTwoAt 0.5, the change comes at 50.
    if (static_cast<float>(health->CurrentHp) <= phaseTwoAt * static_cast<float>(health->MaxHp)) enterPhaseTwo();
}

void EnemyLeader::enterPhaseTwo() {
    phase = 2;
    // Restarts the clock, so the first special move comes at least patternInterval after the
    // change.
    lastPattern = time().time;
    GlobalAudioPlayer::PlaySFXAtPosition(roarSFX, transform().position());
    if (!LeaderEvents::onPhaseChange.empty()) LeaderEvents::onPhaseChange.Raise(&gameObject());
    // Its helpers come in from either side of it.
    for (int i = 0; i < helpers && helperTemplate; ++i) {
        // Even helpers appear at -1.6 in both X and Z, odd ones at +1.6, so the first two stand on
        // opposite corners.
        const float side = i % 2 ? 1.0f : -1.0f;
        const engine::Vector3 at = transform().position() + engine::Vector3{side * 1.6f, 0.05f, (i % 2 ? 1.6f : -1.6f)};
        engine::GameObject* helper = Instantiate(helperTemplate, at, engine::Quaternion::identity());
        if (!helper) continue;
        ++helpersCalled;
        EnemyManager::Reinforce(helper);
    }
}

// Returns true only when it has started a move itself.
bool EnemyLeader::Decide(EnemyAI& ai) {
    if (phase != 2 || !ai.target) return false;
    const float now = time().time;
    if (now - lastPattern < patternInterval) return false;
    const float dx = std::fabs(ai.target->transform().position().x - transform().position().x);
    // Stamped before the choice, so the interval starts again even when the player is too near to
    // charge at and there is no valid slam.
    lastPattern = now;
    if (dx >= chargeMinDistance) {
        StartCoroutine(Charge(), "Charge");
        return true;
    }
    if (slamAttack >= 0 && slamAttack < static_cast<int>(ai.AttackList.size())) {
        ai.AttackWith(slamAttack, true);
        return true;
    }
    return false;
}

engine::Routine EnemyLeader::Charge() {
    // Held as a Ref because the enemy may be gone when the routine resumes after a wait; it is
    // tested again each time.
    engine::Ref<EnemyAI> ai = GetComponent<EnemyAI>();
    if (!ai || !ai->target) co_return;
    charging = true;
    ai->enemyState = UNITSTATE::ATTACK;
    ai->SetArmour(true);
    ai->Move(engine::Vector3::zero(), 0);
    ai->LookAtTarget(&ai->target->transform());
    ai->TurnToDir(ai->currentDirection);
    // The wind-up: the same read as any blow's.
    ai->telegraphing = true;
    if (ai->animator) ai->animator->SetAnimatorTrigger(kWindUp);
    ai->ShowTelegraph(chargeAttack);
    co_await engine::WaitSeconds{ai->WindUpFor(chargeAttack)};
    // A state other than ATTACK means something else took over during the wind-up, so the charge
    // is dropped without touching that new state.
    if (!ai || ai->isDead || ai->enemyState != UNITSTATE::ATTACK) {
        charging = false;
        co_return;
    }
    ai->telegraphing = false;
    if (ai->animator) ai->animator->SetAnimatorTrigger(kCharge);
    GlobalAudioPlayer::PlaySFXAtPosition(roarSFX, transform().position());
    // Straight along the street towards where the player stood: it does not steer.
    const float sign = static_cast<float>(FacingValue(ai->currentDirection));
    chargeAttack.inflictor = &gameObject();
    const engine::LayerMask players = engine::LayerMask::GetMask({"Player"});
    bool struck = false;
    for (float t = 0; t < chargeTime && ai && !ai->isDead; t += time().fixedDeltaTime) {
        // A stored velocity is written to the body only once, so it is set again each fixed step.
        // Y keeps the body's own value so that falling continues. At 7.5 for 1.1 seconds an
        // unobstructed charge covers about 8.25 units.
        ai->SetVelocity({sign * chargeSpeed, ai->rb ? ai->rb->velocity().y : 0.0f, 0});
        if (!struck) {
            // The extents are half sizes: the box reaches from 0.1 to 1.1 ahead, 0.2 to 1.8 up and
            // 0.45 to either side in depth, so a sidestep in depth escapes it.
            const engine::Vector3 front = transform().position() + engine::Vector3{sign * 0.6f, 1.0f, 0};
            for (engine::Collider* c : engine::Physics::OverlapBox(world(), front, {0.5f, 0.8f, 0.45f},
                                                                   engine::Quaternion::identity(), players)) {
                if (auto* target = FindDamagable<DamageObject>(c->gameObject())) {
                    Strike(world(), *target, chargeAttack);
                    // One strike per charge, whatever its outcome; without this the overlap would
                    // hit again on every step. The run itself goes on.
                    struck = true;
                    break;
                }
            }
        }
        co_await engine::NextFixedStep{};
    }
    charging = false;
    // A dead leader must not reach Ready, which ends an action.
    if (!ai || ai->isDead) co_return;
    ai->SetVelocity(engine::Vector3::zero());
    ai->SetArmour(false);
    ai->Ready();
}

}  // namespace game
