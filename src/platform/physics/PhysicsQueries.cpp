// Overlap and ray queries. Results are filtered by the query's layer mask alone (the layer
// collision matrix is for bodies among themselves) and include triggers.
//
// Bullet's broadphase finds the candidates; the decision is exact, from the shapes themselves
// (PhysicsOverlap.cpp, RayShape): Bullet's convex tests round box edges by their margins, run
// the penetration solver on every overlap (several microseconds a query) and its ray casts are
// iterative, off by up to a millimetre.

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Shapes that touch count as overlapping, within float rounding.
constexpr float kTouchTolerance = 1e-4f;
// How far the broadphase follows an unbounded ray; nothing in a level is farther away.
constexpr float kMaxRayLength = 10000.0f;

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A size that is NaN, infinite or not above kMinShapeSize is replaced by kMinShapeSize, so the
// shape tests and bounds built from it get finite numbers.
float querySize(float v) { return std::isfinite(v) && v > kMinShapeSize ? v : kMinShapeSize; }

// The slot of a broadphase entry, when its body's layer is in the mask.
bool inMask(const PhysicsWorld::Impl& m, const btBroadphaseProxy* proxy, LayerMask mask, int& slot) {
    // The user index of a collision object must be its index in `slots`; the lookup below relies
    // on that without a range check. `slot` is written even when the mask rejects the body, so use
    // it only after a true result.
    slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    return mask.Contains(m.slots[static_cast<size_t>(slot)].currentLayer());
}

// Gathers the slots whose broadphase box meets the query's bounds and whose layer is in the mask.
// It appends to the caller's vector and does not clear it. The boxes are only a coarse filter, so
// each slot still needs an exact test.
struct BoundsCandidates : btBroadphaseAabbCallback {
    const PhysicsWorld::Impl& m;
    LayerMask mask;
    std::vector<int>& slots;
    BoundsCandidates(const PhysicsWorld::Impl& world, LayerMask mk, std::vector<int>& out)
        : m(world), mask(mk), slots(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        int slot;
        if (inMask(m, proxy, mask, slot)) slots.push_back(slot);
        return true;
    }
};

// The ray counterpart of BoundsCandidates, with a slot list of its own. Bullet's tree walk reads
// the inverse direction, the signs and the length from the base class, so they must be set before
// rayTest runs.
struct RayCandidates : btBroadphaseRayCallback {
    const PhysicsWorld::Impl& m;
    LayerMask mask;
    std::vector<int> slots;

    RayCandidates(const PhysicsWorld::Impl& world, const btVector3& from, const btVector3& to, LayerMask mk)
        : m(world), mask(mk) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis gets a huge positive inverse instead of a division by
            // zero, and its sign is then 0.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // As `dir` has unit length, this is the length of the ray: from (0, 0, 0) to (0, 0, 20) it
        // is 20.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        int slot;
        if (inMask(m, proxy, mask, slot)) slots.push_back(slot);
        return true;
    }
};

// Slot order is not creation order, so the sort goes by sequence number. This gives listed results
// an order that does not depend on how the broadphase walks its tree.
void byCreation(const PhysicsWorld::Impl& m, std::vector<int>& slots) {
    std::sort(slots.begin(), slots.end(), [&](int l, int r) {
        return m.slots[static_cast<size_t>(l)].sequence < m.slots[static_cast<size_t>(r)].sequence;
    });
}

// Fills `out` in creation order, or only answers whether anything overlaps when `out` is null.
bool overlap(const PhysicsWorld::Impl& m, const PlacedShape& query, const Bounds& bounds, LayerMask mask,
             std::vector<BodyId>* out) {
    if (out) out->clear();
    if (mask.value == 0 || m.liveBodies == 0) return false;
    // This buffer belongs to the world and is reused by the box, sphere and capsule queries to
    // save allocations. Its contents last only until the next such query, and two of them must not
    // run on one world at the same time.
    std::vector<int>& candidates = m.queryScratch;
    candidates.clear();
    BoundsCandidates cb(m, mask, candidates);
    const Vector3 pad{kTouchTolerance, kTouchTolerance, kTouchTolerance};
    // The bounds grow by the tolerance of the exact test. Otherwise the broadphase could drop a
    // body that ShapesOverlap would still count as touching: a query reaching x = 0.5 has to look
    // as far as 0.5001.
    m.broadphase->aabbTest(bullet::ToBt(bounds.min() - pad), bullet::ToBt(bounds.max() + pad), cb);
    // Only a listed result needs the order; a yes or no answer skips the sort and stops at the
    // first overlap.
    if (out) byCreation(m, candidates);
    bool any = false;
    for (int slot : candidates) {
        const BodySlot& s = m.slots[static_cast<size_t>(slot)];
        if (!ShapesOverlap(query, PlacedShape::Of(s.desc.shape, m.positionOf(s), m.rotationOf(s)), kTouchTolerance))
            continue;
        if (!out) return true;
        any = true;
        out->push_back(m.idOf(static_cast<size_t>(slot)));
    }
    return any;
}

bool boxQuery(const PhysicsWorld::Impl& m, Vector3 c, Vector3 he, Quaternion r, LayerMask mask,
              std::vector<BodyId>* out) {
    // Cleared here as well as in overlap(), because the early return below would otherwise leave
    // the caller with the results of an earlier query.
    if (out) out->clear();
    if (!finite(c)) return false;
    he = {querySize(he.x), querySize(he.y), querySize(he.z)};
    // The box axes, the inverse rotation and the bounds all assume a unit quaternion. The same
    // cleaned values go to the exact shape and to its bounds, so the two agree.
    r = r.normalized();
    return overlap(m, PlacedShape::Box(c, he, r), ShapeDesc::Box(he).WorldBounds(c, r), mask, out);
}

// Serves spheres too: with p0 equal to p1 the segment has no length, and the distance tests handle
// that case.
bool capsuleQuery(const PhysicsWorld::Impl& m, Vector3 p0, Vector3 p1, float radius, LayerMask mask,
                  std::vector<BodyId>* out) {
    if (out) out->clear();
    if (!finite(p0) || !finite(p1)) return false;
    radius = querySize(radius);
    Bounds b;
    b.center = (p0 + p1) * 0.5f;
    // The box around both end points, grown by the radius. For (0, 0, 0) to (0, 2, 0) with radius
    // 0.5 the centre is (0, 1, 0) and the extents are (0.5, 1.5, 0.5).
    b.extents = (Vector3::Max(p0, p1) - Vector3::Min(p0, p1)) * 0.5f + Vector3{radius, radius, radius};
    return overlap(m, PlacedShape::Capsule(p0, p1, radius), b, mask, out);
}

}  // namespace

void PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                              std::vector<BodyId>& out) const {
    boxQuery(*impl_, center, halfExtents, rotation, mask, &out);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<BodyId>& out) const {
    capsuleQuery(*impl_, center, center, radius, mask, &out);
}

void PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                                  std::vector<BodyId>& out) const {
    capsuleQuery(*impl_, point0, point1, radius, mask, &out);
}

bool PhysicsWorld::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask) const {
    return boxQuery(*impl_, center, halfExtents, rotation, mask, nullptr);
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) const {
    return capsuleQuery(*impl_, center, center, radius, mask, nullptr);
}

bool PhysicsWorld::CheckCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask) const {
    return capsuleQuery(*impl_, point0, point1, radius, mask, nullptr);
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                              std::vector<RayHit>& out) const {
    out.clear();
    const Impl& m = *impl_;
    Vector3 dir = direction.normalized();
    if (mask.value == 0 || m.liveBodies == 0 || !finite(origin) || dir == Vector3::zero()) return;
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return;
    // The default distance is infinite, and infinity times a zero component of `dir` would make
    // the end point NaN. The cap keeps it finite; a shorter maxDistance is used as it is.
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = bullet::ToBt(origin), to = bullet::ToBt(origin + dir * length);
    RayCandidates cb(m, from, to, mask);
    m.broadphase->rayTest(from, to, cb);

    for (int slot : cb.slots) {
        const BodySlot& s = m.slots[static_cast<size_t>(slot)];
        RayHit hit;
        // The unit direction makes hit.distance a world distance. A candidate whose bounds were
        // crossed but whose shape was missed is dropped here, as is one that contains the origin.
        if (!RayShape(s.desc.shape, m.positionOf(s), m.rotationOf(s), origin, dir, length, hit.distance, hit.normal))
            continue;
        hit.body = m.idOf(static_cast<size_t>(slot));
        hit.point = origin + dir * hit.distance;
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [&](const RayHit& l, const RayHit& r) {
        if (l.distance != r.distance) return l.distance < r.distance;
        // Hits at equal distance go by creation order, so the outcome does not depend on the order
        // in which the broadphase found them.
        return m.slots[l.body.index].sequence < m.slots[r.body.index].sequence;
    });
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RayHit* hit) const {
    std::vector<RayHit> hits;
    RaycastAll(origin, direction, maxDistance, mask, hits);
    if (hits.empty()) return false;
    // The list is sorted, so its front is the nearest hit, and the earliest created one on a tie.
    // On a miss `*hit` keeps its old value.
    if (hit) *hit = hits.front();
    return true;
}

}  // namespace engine
