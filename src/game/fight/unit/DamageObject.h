#pragma once
// One attack: what it triggers, how hard it hits, how long it lasts and where its hit box lies.
// Records are shared, not copied: the same instance is handed to every target hit, and its
// `inflictor` is rewritten each time an attacker uses it.

#include <memory>
#include <string>

#include "platform/core/World.h"

namespace engine {
class AnimationClip;
}

namespace game {

struct DamageObject {
    FB_RECORD(DamageObject)

    std::string animTrigger;  // empty: the player's attack selection refuses the attack
    int damage = 0;
    float duration = 1.0f;        // seconds until the attacker is ready again
    float comboResetTime = 0.5f;  // seconds after `duration` in which the next press continues a combo
    float forwardForce = 0;
    float knockBackForce = 0;
    std::string hitSFX;
    bool knockDown = false;
    bool slowMotionEffect = false;
    bool DefenceOverride = false;
    bool isGroundAttack = false;
    // The attacker keeps going while it makes this attack: a blow that reaches it then hurts but
    // does not interrupt it (heavy blows of heavy enemies).
    bool armour = false;
    // Sends the target up into the air, where the next blows may juggle it (a bounded number).
    bool launch = false;
    // An enemy's wind-up before this blow, in seconds; 0: the unit's own (windUpTime).
    float windUp = 0;
    std::shared_ptr<const engine::AnimationClip> animationClip;  // authoring data only
    float animationSpeed = 1.0f;                                 // authoring data only
    float CollSize = 0;
    float collDistance = 0;
    float collHeight = 0;
    float hitTime = 0;  // authoring data only
    engine::Ref<engine::GameObject> inflictor;

    // Records made from data start with damage 0 and no inflictor.
    explicit DamageObject(int damage = 0, engine::GameObject* inflictor = nullptr);

    static void describe(engine::TypeBuilder<DamageObject>& t);
};

// The hit box of an attack made from `attackerPosition` with the given facing value (-1 right,
// +1 left): centred `collHeight` above the attacker and `collDistance` ahead of it along world
// X, CollSize high and long, `hitZRange` deep, never rotated.
engine::Bounds HitBox(const DamageObject& attack, engine::Vector3 attackerPosition, int facing, float hitZRange);

}  // namespace game
