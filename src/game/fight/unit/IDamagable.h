#pragma once
// What any attack reaches: the target alone decides whether it blocks, ignores the hit, loses
// hit points or is knocked down, and answers what became of the blow. Attackers look for an
// implementer among the components of each object in their hit box, hand it their (shared)
// attack record and let the hit feel (Strike, in HitFeel.h) react to the answer.

#include "platform/core/World.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

// What became of a hit handed to a target, as far as the attacker's side of the feel goes
// (impact spark, hit-stop, the combo count): it landed, the target blocked it, or the target
// was in no state to take it (in the air after a knockdown, lying and not hit by a ground attack).
enum class HitOutcome { Landed, Blocked, Ignored };

template <class T>
class IDamagable {
public:
    virtual ~IDamagable() = default;
    // Takes (or blocks, or ignores) the blow and says which.
    virtual HitOutcome Hit(T& DO) = 0;
};

// The first component of `object` that takes hits of this record type; null when none does.
template <class T>
IDamagable<T>* FindDamagable(const engine::GameObject& object) {
    return object.GetComponent<IDamagable<T>>();
}

}  // namespace game
