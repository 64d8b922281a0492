#pragma once
// A rigid-body world: bodies with one shape each, layers filtered by a collision matrix, one
// simulation step per call of Step (no hidden sub-steps), the pairs of bodies in contact after
// each step with the pairs that began and ended touching, and overlap and ray queries.
//
// Deterministic: the same calls in the same order give the same results, bit for bit. Every
// list it hands out (contacts, query results) is in a stable order: bodies by creation order.
//
// Y is up and gravity is (0, -9.81, 0) until changed. Backed by Bullet; no Bullet type appears
// in this interface.
//
// @warning Not thread-safe. Handles of destroyed bodies are recognised (IsValid is false and
// every call on them does nothing or returns a neutral value) but must not be relied upon.

#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- world ----
    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    // One simulation step of `dt` seconds (a non-positive dt does nothing), then the contacts
    // are collected and compared with those of the previous step.
    void Step(float dt);
    int bodyCount() const;

    // ---- layers ----
    const LayerCollisionMatrix& layerCollisionMatrix() const;
    // Takes effect at once for every body on either layer.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // ---- bodies ----
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;

    BodyType type(BodyId id) const;
    void SetType(BodyId id, BodyType type);
    const ShapeDesc* shape(BodyId id) const;
    void SetShape(BodyId id, const ShapeDesc& shape);
    // The body's layer (its layer source's, when it has one).
    int layer(BodyId id) const;
    // Takes effect at once: the next query and the next step see the new layer. Ignored for a
    // body that follows a layer source.
    void SetLayer(BodyId id, int layer);
    bool isTrigger(BodyId id) const;
    void SetTrigger(BodyId id, bool trigger);
    void* userData(BodyId id) const;

    // Pose of the body's origin (not of its shape's centre).
    Vector3 position(BodyId id) const;
    Quaternion rotation(BodyId id) const;
    // Teleports the body; velocities are kept.
    void SetPose(BodyId id, Vector3 position, Quaternion rotation);
    // Moves a kinematic body to where it must be at the end of the next step; the step gives it
    // the velocity that takes it there, so it pushes dynamic bodies on its way. For other body
    // types the same as SetPose.
    void MoveKinematic(BodyId id, Vector3 position, Quaternion rotation);
    Bounds bounds(BodyId id) const;

    // Velocities of dynamic bodies (kinematic ones report the velocity of their last move;
    // writing them is ignored, as it is for static bodies).
    Vector3 linearVelocity(BodyId id) const;
    void SetLinearVelocity(BodyId id, Vector3 v);
    Vector3 angularVelocity(BodyId id) const;  // radians per second
    void SetAngularVelocity(BodyId id, Vector3 w);

    float mass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    bool useGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool on);
    bool freezeRotation(BodyId id) const;
    void SetFreezeRotation(BodyId id, bool on);
    float drag(BodyId id) const;
    void SetDrag(BodyId id, float drag);
    float angularDrag(BodyId id) const;
    void SetAngularDrag(BodyId id, float drag);
    float friction(BodyId id) const;
    void SetFriction(BodyId id, float friction);

    // ---- contacts of the last step ----
    // Pairs that touch: trigger pairs where at least one body is kinematic or dynamic, other
    // pairs where at least one is dynamic. Ordered by (a, b) creation order.
    const std::vector<ContactPair>& contacts() const;
    // Pairs in contacts() that did not touch after the previous step (or touched as the other
    // kind, trigger or not).
    const std::vector<ContactPair>& beganContacts() const;
    // Pairs that touched after the previous step and no longer do (a destroyed body's pairs
    // included, with its stale handle).
    const std::vector<ContactPair>& endedContacts() const;

    // ---- queries ----
    // Every body on a layer in `mask` whose shape overlaps or touches the query shape (within
    // 0.1 mm; decided exactly on the shapes, edges and corners included), triggers included,
    // each once, in creation order. Only the mask filters: the collision matrix does not.
    // `out` is cleared first.
    void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                    std::vector<BodyId>& out) const;
    void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<BodyId>& out) const;
    // A capsule between the centres of its two end spheres.
    void OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                        std::vector<BodyId>& out) const;
    bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask) const;
    bool CheckSphere(Vector3 center, float radius, LayerMask mask) const;
    bool CheckCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask) const;

    // The nearest body on a layer in `mask` hit by the ray within maxDistance (triggers
    // included). Bodies that contain the origin are not hit. A zero direction hits nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RayHit* hit = nullptr) const;
    // Every body hit, nearest first. `out` is cleared first.
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                    std::vector<RayHit>& out) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
