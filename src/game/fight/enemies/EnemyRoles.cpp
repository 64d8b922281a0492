/*
 * Steers a thrower, arms a weapon carrier, holds up a shield and tints clothes, each as a
 * component with its own state. A throw takes two calls: Decide picks the moment and starts the
 * attack, and Delivers releases the projectile at the impact frame. The carrier and the shield
 * attach their model in Start and keep a handle to it, so that the same object can be destroyed
 * when the weapon falls or the shield breaks.
 */
#include "game/fight/enemies/EnemyRoles.h"

#include <algorithm>
#include <cmath>

#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyProjectile.h"
#include "game/base/GlobalAudioPlayer.h"
#include "platform/anim/HumanoidLook.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

FB_REGISTER_COMPONENT(ThrowerRole)
FB_REGISTER_COMPONENT(WeaponCarrier)
FB_REGISTER_COMPONENT(ShieldGuard)
FB_REGISTER_COMPONENT(ColourVariant)

namespace {
constexpr float kRoomBehind = 1.6f;  // a thrower backs off only with this much room behind it

// The model's bone of that name, or null (a unit without a dressed rig).
engine::Transform* boneOf(engine::GameObject& unit, std::string_view name) {
    auto* look = unit.GetComponentInChildren<engine::HumanoidLook>();
    return look ? look->Bone(name) : nullptr;
}

// A missing bone hangs the model on the unit's root instead; a missing model gives null, which the
// callers test before they destroy anything.
engine::GameObject* attach(engine::GameObject& unit, const engine::PrefabRef& model, std::string_view bone) {
    if (!model) return nullptr;
    engine::Transform* at = boneOf(unit, bone);
    return engine::Instantiate(unit.world(), *model, at ? at : &unit.transform());
}
}  // namespace

// ---- thrower ----

void ThrowerRole::describe(engine::TypeBuilder<ThrowerRole>& t) {
    t.field("keepDistance", &ThrowerRole::keepDistance)
        .field("throwRange", &ThrowerRole::throwRange)
        .field("depthTolerance", &ThrowerRole::depthTolerance)
        .field("throwInterval", &ThrowerRole::throwInterval)
        .field("throwAttack", &ThrowerRole::throwAttack)
        .field("projectile", &ThrowerRole::projectile)
        .field("lastThrow", &ThrowerRole::lastThrow);
}

// False, without a target or at attack range, hands the frame to the plain AI. Otherwise the frame
// is used up here, by a throw or by movement.
bool ThrowerRole::Decide(EnemyAI& ai) {
    if (!ai.target) return false;
    // Cornered (the player stands in reach), it fights as anyone does.
    if (ai.range == RANGE::ATTACKRANGE) return false;
    ai.LookAtTarget(&ai.target->transform());
    const engine::Vector3 d = ai.target->transform().position() - ai.transform().position();
    const float now = time().time;
    const bool lined = std::fabs(d.z) <= depthTolerance;
    // lastThrow starts at -100, so by default the first throw needs no wait. The index check keeps
    // a thrower whose AttackList is too short moving, instead of reading past the end.
    if (lined && std::fabs(d.x) <= throwRange && now - lastThrow > throwInterval &&
        throwAttack < static_cast<int>(ai.AttackList.size())) {
        // The interval counts from the start of the attack, not from the release.
        lastThrow = now;
        ai.AttackWith(throwAttack);
        return true;
    }
    // Holds its distance, and lines up in depth to throw - but never backs off through a fence
    // or into a wall, where the player could not follow: with one behind it (or between it and
    // the player) it comes forward instead.
    const engine::Vector3 chest = ai.transform().position() + engine::Vector3{0, 1.0f, 0};
    const float toPlayer = d.x < 0 ? -1.0f : 1.0f;
    const engine::LayerMask walls = engine::LayerMask::GetMask({"Default", "Environment"});
    const bool cornered = engine::Physics::Raycast(world(), chest, {-toPlayer, 0, 0}, kRoomBehind, walls) ||
                          engine::Physics::Raycast(world(), chest, {toPlayer, 0, 0}, std::fabs(d.x), walls);
    ai.enemyTactic = ENEMYTACTIC::KEEPFARDISTANCE;
    ai.farRangeDistance = keepDistance;
    if (cornered)
        ai.WalkTo(ai.attackRangeDistance, 0);
    else
        ai.WalkTo(keepDistance, 1.0f);
    // Steps in depth only from far enough away: with keepDistance 5.5 the limit is 4.5, so a
    // player 5 away along x draws the step and one 4 away does not.
    if (!lined && std::fabs(d.x) > keepDistance - 1.0f) {
        const float z = d.z > 0 ? 1.0f : -1.0f;
        ai.Move({0, 0, z}, ai.walkSpeed * 0.7f);
    }
    return true;
}

// Compares addresses, not contents: `attack` must be the element inside AttackList itself, as a
// copy would not be recognised as the throw.
bool ThrowerRole::Delivers(EnemyAI& ai, const DamageObject& attack) {
    if (&attack != &ai.AttackList[static_cast<size_t>(std::clamp(throwAttack, 0, static_cast<int>(ai.AttackList.size()) - 1))])
        return false;
    // With no projectile set the throw is still claimed, so it does not turn into a blow from the
    // body's hit box.
    if (!projectile) return true;
    const float sign = static_cast<float>(FacingValue(ai.currentDirection));
    const engine::Vector3 from = ai.transform().position() + engine::Vector3{sign * 0.5f, 1.5f, 0};
    engine::GameObject* bottle = Instantiate(projectile, from, engine::Quaternion::identity());
    if (auto* p = bottle ? bottle->GetComponent<EnemyProjectile>() : nullptr) {
        // Copied before Launch, which writes the thrower into this copy.
        p->attack = attack;
        // Aimed to come down on the player: the lift that lands it there at its speed.
        float lift = p->lift;
        if (ai.target) {
            const float dx = std::fabs(ai.target->transform().position().x - from.x);
            // The lower bounds keep both divisions finite, even with the player at the release
            // point or a speed of 0.
            const float flight = std::max(0.2f, dx / std::max(1.0f, p->speed));
            // Solves lift * t - 4.9 * t * t = -0.5, a landing 0.5 below the release height. At
            // speed 8, a player 8 away gives t = 1 and lift 4.4; one 2 away gives t = 0.25 and
            // -0.775, which is raised to 0.
            lift = std::clamp(4.9f * flight - 0.5f / flight, 0.0f, 6.0f);
        }
        p->lift = lift;
        p->Launch(sign, &ai.gameObject());
    }
    return true;
}

// ---- weapon carrier ----

void WeaponCarrier::describe(engine::TypeBuilder<WeaponCarrier>& t) {
    t.field("handModel", &WeaponCarrier::handModel)
        .field("dropPickup", &WeaponCarrier::dropPickup)
        .field("unarmedAttacks", &WeaponCarrier::unarmedAttacks)
        .field("armed", &WeaponCarrier::armed);
}

void WeaponCarrier::Start() {
    if (armed) inHand_ = attach(gameObject(), handModel, "RightHand");
}

void WeaponCarrier::KnockedDown() {
    // A second knockdown stops here, so the weapon drops once.
    if (!armed) return;
    armed = false;
    if (inHand_) Destroy(inHand_.get());
    inHand_.reset();
    // The weapon falls beside it, for the player to take.
    if (dropPickup) {
        const engine::Vector3 at = transform().position() + engine::Vector3{engine::Random::Range(-0.4f, 0.4f), 0.3f, 0.3f};
        Instantiate(dropPickup, at, engine::Quaternion::identity());
    }
    GlobalAudioPlayer::PlaySFXAtPosition("Drop", transform().position());
    // An empty unarmedAttacks keeps the armed list, so the enemy is not left without attacks.
    if (auto* ai = GetComponent<EnemyAI>(); ai && !unarmedAttacks.empty()) ai->AttackList = unarmedAttacks;
}

// ---- shield ----

void ShieldGuard::describe(engine::TypeBuilder<ShieldGuard>& t) {
    t.field("shieldModel", &ShieldGuard::shieldModel)
        .field("shieldHp", &ShieldGuard::shieldHp)
        .field("breakSFX", &ShieldGuard::breakSFX)
        .field("breakEffect", &ShieldGuard::breakEffect);
}

void ShieldGuard::Start() {
    if (shieldHp > 0) shield_ = attach(gameObject(), shieldModel, "LeftLowerArm");
}

bool ShieldGuard::Guards(const DamageObject& blow, bool fromFront) {
    if (shieldHp <= 0 || !fromFront || blow.DefenceOverride) return false;
    // Light blows glance off; heavy ones (finishers, launchers, throws) wear it down.
    if (WeightOf(blow) == HitWeight::Heavy || blow.launch) {
        // The blow that breaks the shield is still stopped: from 3, heavy blows take it to 2, 1
        // and 0, and the fourth is the first to get through.
        if (--shieldHp == 0) {
            GlobalAudioPlayer::PlaySFXAtPosition(breakSFX, transform().position());
            Instantiate(breakEffect, transform().position() + engine::Vector3{0, 1.1f, 0}, engine::Quaternion::identity());
            if (shield_) Destroy(shield_.get());
            shield_.reset();
        }
    }
    return true;
}

// ---- colour ----

void ColourVariant::describe(engine::TypeBuilder<ColourVariant>& t) { t.field("spread", &ColourVariant::spread); }

void ColourVariant::Awake() {
    auto* look = gameObject().GetComponentInChildren<engine::HumanoidLook>();
    if (!look) return;
    const auto shade = [this](engine::Color c) {
        // k scales the channels together, while tint moves red and blue in opposite directions.
        // With spread 0.22, k lies within 0.78 to 1.22 and tint within 0.11 of zero; a grey of 0.5
        // with k 1.1 and tint 0.05 becomes 0.6, 0.55, 0.5.
        const float k = engine::Random::Range(1.0f - spread, 1.0f + spread);
        const float tint = engine::Random::Range(-spread, spread) * 0.5f;
        return engine::Color{std::clamp(c.r * k + tint, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
                             std::clamp(c.b * k - tint, 0.0f, 1.0f), c.a};
    };
    look->top = shade(look->top);
    look->bottom = shade(look->bottom);
}

}  // namespace game
