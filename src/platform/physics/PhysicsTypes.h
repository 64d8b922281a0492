#pragma once
// Plain values exchanged with PhysicsWorld: body handles, shape and body definitions, contact
// pairs and ray hits. Nothing here knows about Bullet.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

// Handle of a body in one PhysicsWorld: slot index plus a generation, so a handle kept after
// its body was destroyed is recognised as stale. The zero handle is never a body.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

enum class BodyType {
    Static,     // never moves by itself; moved only by SetPose
    Kinematic,  // moved by code (MoveKinematic / SetPose); pushes dynamic bodies, is not pushed
    Dynamic,    // moved by the simulation: gravity, velocity, contacts
};

struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    // Offset of the shape's centre from the body's origin, in the body's frame.
    Vector3 center;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float height = 2.0f;                    // capsule: end to end along its axis, caps included
    int axis = 1;                           // capsule: 0, 1, 2 = along local X, Y, Z

    static ShapeDesc Box(Vector3 halfExtents, Vector3 center = {});
    static ShapeDesc Sphere(float radius, Vector3 center = {});
    // A height below 2 * radius makes the capsule a sphere.
    static ShapeDesc Capsule(float radius, float height, Vector3 center = {}, int axis = 1);

    // World-space axis-aligned bounds of the shape on a body at (position, rotation).
    Bounds WorldBounds(Vector3 position, Quaternion rotation) const;
    bool operator==(const ShapeDesc&) const = default;
};

// Everything a body is made from. Checked when the body is made: sizes below a small minimum,
// non-finite values and a non-positive dynamic mass are corrected and logged.
struct BodyDesc {
    BodyType type = BodyType::Static;
    ShapeDesc shape;
    Vector3 position;  // the body's origin (the owner's position), not the shape's centre
    Quaternion rotation;
    int layer = 0;           // 0..31; filtered by the world's layer collision matrix
    // When set, the body's layer follows this value (the owner's layer field): queries read it
    // at once, the simulation at the start of the next step. It must outlive the body.
    const int* layerSource = nullptr;
    bool isTrigger = false;  // reports overlaps but takes no part in the contact response
    // Dynamic bodies only:
    float mass = 1.0f;
    bool useGravity = true;
    bool freezeRotation = false;
    float drag = 0.0f;          // each step the linear velocity is scaled by 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the angular velocity
    // Bodies slide freely unless given friction: motion in this game is written as velocities
    // every fixed step, and friction would eat part of each written velocity.
    float friction = 0.0f;
    // Free for the owner (the physics components keep their collider here).
    void* userData = nullptr;
};

// Two bodies in contact after a step. `a` is the body made first, so a pair always reads the
// same way. Point and normal are those of the deepest contact point; the normal points from b
// towards a.
struct ContactPair {
    BodyId a;
    BodyId b;
    bool trigger = false;  // at least one of them is a trigger
    Vector3 point;
    Vector3 normal;
    float separation = 0;  // negative when penetrating
};

struct RayHit {
    BodyId body;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

}  // namespace engine
