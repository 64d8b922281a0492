#pragma once
// What OnCollisionEnter receives: the other side of a contact that has just begun. Pointers are
// valid for the duration of the call only.

#include "platform/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points from the other collider towards the receiver's.
    Vector3 normal;
    float separation = 0;  // negative when penetrating
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body (null for a static one)
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The receiver's velocity minus the other's, as they met (before the step resolved it).
    Vector3 relativeVelocity;
    // The deepest point of the contact.
    ContactPoint contact;
};

}  // namespace engine
