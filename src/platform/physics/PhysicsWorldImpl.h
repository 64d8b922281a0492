#pragma once
// Private to the physics folder: the Bullet objects behind PhysicsWorld, shared by the files
// that implement bodies, contacts and queries.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// A body and what it was made from. `desc` is kept current by every setter; for static and
// kinematic bodies (and the rotation of frozen dynamic ones) it is the authority on the pose,
// so values read back are exactly those written.
struct BodySlot {
    uint32_t generation = 0;  // of the current (or last) body in this slot
    uint64_t sequence = 0;    // creation order, for stable orders
    BodyDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    bool live() const { return body != nullptr; }
};

// A contact pair with the creation order of its bodies, which sorts and compares it even after
// one of them was destroyed.
struct TrackedPair {
    uint64_t seqA = 0;
    uint64_t seqB = 0;
    ContactPair pair;
};

// Two layers must accept each other, and two static bodies never pair: nothing could move
// either of them apart or together.
struct LayerPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    LayerPairFilter filter;

    LayerCollisionMatrix matrix;
    std::vector<BodySlot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextSequence = 1;
    int liveBodies = 0;
    // Drag is a per-step factor; Bullet's damping is per second, so it is converted for the
    // step length last used.
    float dampingDt = 0.02f;

    std::vector<TrackedPair> touching;  // after the last step, sorted by (seqA, seqB)
    std::vector<ContactPair> contacts, began, ended;
    std::vector<TrackedPair> scratch;

    Impl();
    ~Impl();

    BodySlot* get(BodyId id);
    const BodySlot* get(BodyId id) const;
    BodyId idOf(const btCollisionObject* o) const;
    const BodySlot& slotOf(const btCollisionObject* o) const;

    // Bullet transform of the shape's centre for a body origin pose.
    static btTransform ShapeTransform(const ShapeDesc& shape, Vector3 position, Quaternion rotation);
    void addToWorld(BodySlot& s);
    void removeFromWorld(BodySlot& s);
    // Applies everything in s.desc except the pose to the Bullet body (flags, mass, damping...).
    void applyDesc(BodySlot& s);
    void applyDamping(BodySlot& s);
    void collectContacts();
};

// Smallest size a shape may have; smaller (or non-finite) sizes are raised to it.
inline constexpr float kMinShapeSize = 1e-4f;

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& shape);
// Signed distance from a world point to a shape on a body (negative inside).
float SignedDistance(const ShapeDesc& shape, Vector3 position, Quaternion rotation, Vector3 point);
// Where a ray (unit direction) first enters a shape on a body within maxDistance. A ray that
// starts inside the shape does not enter it.
bool RayShape(const ShapeDesc& shape, Vector3 position, Quaternion rotation, Vector3 origin, Vector3 direction,
              float maxDistance, float& distance, Vector3& normal);

}  // namespace engine
