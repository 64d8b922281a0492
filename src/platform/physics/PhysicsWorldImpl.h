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
    int sourceSeen = 0;  // the layer source's value when last applied
    bool live() const { return body != nullptr; }
    // The layer queries filter by.
    int currentLayer() const {
        if (!desc.layerSource) return desc.layer;
        int l = *desc.layerSource;
        return l >= 0 && l < LayerCollisionMatrix::kLayers ? l : 0;
    }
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
    // Declared first: the dispatcher uses them until it is gone.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox, boxCapsule;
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
    std::vector<TrackedPair> scratch, next;
    // Candidates of the query running now (queries never nest).
    mutable std::vector<int> queryScratch;

    Impl();
    ~Impl();

    BodySlot* get(BodyId id);
    const BodySlot* get(BodyId id) const;
    BodyId idOf(const btCollisionObject* o) const;
    BodyId idOf(size_t slot) const { return BodyId{static_cast<uint32_t>(slot), slots[slot].generation}; }
    // Pose of a live body's origin.
    Vector3 positionOf(const BodySlot& s) const;
    Quaternion rotationOf(const BodySlot& s) const;
    const BodySlot& slotOf(const btCollisionObject* o) const;

    // Bullet transform of the shape's centre for a body origin pose.
    static btTransform ShapeTransform(const ShapeDesc& shape, Vector3 position, Quaternion rotation);
    void addToWorld(BodySlot& s);
    void removeFromWorld(BodySlot& s);
    // Applies everything in s.desc except the pose to the Bullet body (flags, mass, damping...).
    void applyDesc(BodySlot& s);
    void applyDamping(BodySlot& s);
    void changeLayer(BodySlot& s, int layer);
    // Bodies whose layer source changed are refiltered.
    void followLayerSources();
    void collectContacts();
};

// Smallest size a shape may have; smaller (or non-finite) sizes are raised to it.
inline constexpr float kMinShapeSize = 1e-4f;

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& shape);
// Signed distance from a world point to a shape on a body (negative inside).
float SignedDistance(const ShapeDesc& shape, Vector3 position, Quaternion rotation, Vector3 point);
// A shape placed in the world, in the form the exact overlap tests use: a box, or a capsule as
// a segment with a radius (a sphere being a capsule of zero length).
struct PlacedShape {
    bool box = false;
    Vector3 center;       // box
    Quaternion rotation;  // box
    Vector3 halfExtents;  // box
    Vector3 p0, p1;       // capsule segment
    float radius = 0;     // capsule
    static PlacedShape Of(const ShapeDesc& shape, Vector3 position, Quaternion rotation);
    static PlacedShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);
    static PlacedShape Capsule(Vector3 p0, Vector3 p1, float radius);
};
// Closest approach of the segment a + t d (t in [0, 1]) to the box of half extents h centred
// at the origin: the squared distance, and the parameter where it is reached.
float SegmentBoxClosest(Vector3 a, Vector3 d, Vector3 h, float& t);
// Whether two placed shapes overlap or lie within `tolerance` of each other; exact up to float
// rounding (Bullet's convex tests round box edges by their margins and are far slower).
bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b, float tolerance);

// Where a ray (unit direction) first enters a shape on a body within maxDistance. A ray that
// starts inside the shape does not enter it.
bool RayShape(const ShapeDesc& shape, Vector3 position, Quaternion rotation, Vector3 origin, Vector3 direction,
              float maxDistance, float& distance, Vector3& normal);

}  // namespace engine
