#pragma once
// A part an enemy plays on top of the plain fighter (EnemyActions/EnemyAI): a component beside
// EnemyAI on the enemy's root that implements this interface. The body asks it at the few points
// where a role differs - whether it decides this frame itself (a thrower keeping its distance, a
// leader's pattern), whether it stops a blow before anything else (a shield), and that the
// enemy was knocked down (a carried weapon falls) - and otherwise fights as any enemy does.

#include "platform/data/Reflect.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

class EnemyAI;

// What an enemy does when a run of hits reaches its hit-stun limit.
enum class BREAKOUT {
    BLOCK = 0,     // raises its guard for guardTime, then counters
    BACKSTEP = 1,  // steps back out of reach, then counters
    COUNTER = 2,   // counters at once
};

class EnemyRole {
public:
    virtual ~EnemyRole() = default;
    // Takes this frame's decision in place of the plain AI; false leaves it to the plain AI.
    virtual bool Decide(EnemyAI&) { return false; }
    // Stops `blow` before the body weighs it (a shield held up); `fromFront` as the body sees it.
    virtual bool Guards(const DamageObject&, bool /*fromFront*/) { return false; }
    // The enemy was knocked down (or thrown).
    virtual void KnockedDown() {}
    // The impact frame of `attack`: true when the role delivers it itself (a thrown bottle)
    // instead of the body's hit box.
    virtual bool Delivers(EnemyAI&, const DamageObject& /*attack*/) { return false; }
};

}  // namespace game

FB_ENUM_NAMES(game::BREAKOUT, {"BLOCK", 0}, {"BACKSTEP", 1}, {"COUNTER", 2})
