/*
 * Creates attack records, exposes their fields by name for data, and turns an attack into a
 * world-space hit box. HitBox only reads the record and takes position, facing and depth from its
 * caller, so one shared record serves attackers anywhere.
 */
#include "game/fight/unit/DamageObject.h"

#include "platform/anim/AnimationClip.h"

namespace game {

FB_REGISTER_RECORD(DamageObject)

DamageObject::DamageObject(int damage_, engine::GameObject* inflictor_) : damage(damage_), inflictor(inflictor_) {}

void DamageObject::describe(engine::TypeBuilder<DamageObject>& t) {
    t.field("animTrigger", &DamageObject::animTrigger).names("animParameter")
        .field("damage", &DamageObject::damage)
        .field("duration", &DamageObject::duration)
        .field("comboResetTime", &DamageObject::comboResetTime)
        .field("forwardForce", &DamageObject::forwardForce)
        .field("knockBackForce", &DamageObject::knockBackForce)
        .field("hitSFX", &DamageObject::hitSFX).names("sound")
        .field("knockDown", &DamageObject::knockDown)
        .field("slowMotionEffect", &DamageObject::slowMotionEffect)
        .field("DefenceOverride", &DamageObject::DefenceOverride)
        .field("isGroundAttack", &DamageObject::isGroundAttack)
        .field("armour", &DamageObject::armour)
        .field("launch", &DamageObject::launch)
        .field("windUp", &DamageObject::windUp)
        .field("animationClip", &DamageObject::animationClip)
        .field("animationSpeed", &DamageObject::animationSpeed)
        .field("CollSize", &DamageObject::CollSize)
        .field("collDistance", &DamageObject::collDistance)
        .field("collHeight", &DamageObject::collHeight)
        .field("hitTime", &DamageObject::hitTime)
        .field("inflictor", &DamageObject::inflictor);
}

// The facing is a plain factor on the X offset. An attacker at x = 5 with collDistance 1 gets its
// centre at x = 4 facing right (-1) and x = 6 facing left (+1). A facing of 0, never assigned,
// centres the box on the attacker.
engine::Bounds HitBox(const DamageObject& attack, engine::Vector3 attackerPosition, int facing, float hitZRange) {
    engine::Vector3 centre = attackerPosition + engine::Vector3::up() * attack.collHeight +
                             engine::Vector3::right() * (attack.collDistance * static_cast<float>(facing));
    // Bounds takes half sizes: a CollSize of 2 reaches 1 to each side of the centre.
    return {centre, {attack.CollSize / 2, attack.CollSize / 2, hitZRange / 2}};
}

}  // namespace game
