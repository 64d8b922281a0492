#pragma once
// What any attack reaches: the target alone decides whether it blocks, ignores the hit, loses
// hit points or is knocked down. Attackers look for an implementer among the components of
// each object in their hit box and hand it their (shared) attack record.

#include "platform/core/World.h"
#include "player/DamageObject.h"

namespace game {

template <class T>
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual void Hit(T& DO) = 0;
};

// The first component of `object` that takes hits of this record type; null when none does.
template <class T>
IDamagable<T>* FindDamagable(const engine::GameObject& object) {
    return object.GetComponent<IDamagable<T>>();
}

}  // namespace game
