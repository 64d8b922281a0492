// Overlap and ray queries. Results are filtered by the query's layer mask alone (the layer
// collision matrix is for bodies among themselves) and include triggers.

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Shapes that touch count as overlapping; Bullet's distances carry a little rounding.
constexpr float kTouchTolerance = 1e-4f;
// Bullet rounds a box's edges by its margin in the general convex tests; boxes here (query boxes
// and bodies alike) have none, so that they touch exactly at their edges and corners.
constexpr float kQueryBoxMargin = 0.0f;
// How far the broadphase follows an unbounded ray; nothing in a level is farther away.
constexpr float kMaxRayLength = 10000.0f;

bool inMask(const btBroadphaseProxy* proxy, LayerMask mask) {
    return (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask.value) != 0;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    LayerMask mask;
    bool firstOnly = false;
    bool found = false;
    std::vector<int>* hits = nullptr;  // slot indices

    OverlapCollector() { m_closestDistanceThreshold = kTouchTolerance; }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (firstOnly && found) return false;
        return inMask(proxy, mask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > kTouchTolerance) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        found = true;
        if (hits) hits->push_back(other->getUserIndex());
        return 0;
    }
};

// Collects the bodies whose bounds the ray crosses; the exact test follows.
struct RayCandidates : btBroadphaseRayCallback {
    LayerMask mask;
    std::vector<int> slots;

    RayCandidates(const btVector3& from, const btVector3& to, LayerMask m) : mask(m) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (inMask(proxy, mask))
            slots.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
        return true;
    }
};

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Runs one overlap query with `shape` at `xf`; fills `out` in creation order, or only answers
// whether anything overlaps when `out` is null.
static bool overlap(const PhysicsWorld::Impl& m, btCollisionShape& shape, const btTransform& xf, LayerMask mask,
                    std::vector<BodyId>* out) {
    if (out) out->clear();
    if (mask.value == 0 || m.liveBodies == 0) return false;
    btCollisionObject q;
    q.setCollisionShape(&shape);
    q.setWorldTransform(xf);
    std::vector<int> slots;
    OverlapCollector cb;
    cb.query = &q;
    cb.mask = mask;
    cb.firstOnly = out == nullptr;
    cb.hits = out ? &slots : nullptr;
    m.world->contactTest(&q, cb);
    if (!out) return cb.found;
    std::sort(slots.begin(), slots.end(), [&](int l, int r) {
        return m.slots[static_cast<size_t>(l)].sequence < m.slots[static_cast<size_t>(r)].sequence;
    });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    out->reserve(slots.size());
    for (int s : slots) out->push_back(BodyId{static_cast<uint32_t>(s), m.slots[static_cast<size_t>(s)].generation});
    return !out->empty();
}

static float querySize(float v) { return std::isfinite(v) && v > kMinShapeSize ? v : kMinShapeSize; }

static bool boxQuery(const PhysicsWorld::Impl& m, Vector3 c, Vector3 he, Quaternion r, LayerMask mask,
                     std::vector<BodyId>* out) {
    if (!finite(c)) return out ? (out->clear(), false) : false;
    btBoxShape box(btVector3(querySize(he.x), querySize(he.y), querySize(he.z)));
    box.setMargin(kQueryBoxMargin);
    return overlap(m, box, btTransform(bullet::ToBt(r.normalized()), bullet::ToBt(c)), mask, out);
}

static bool sphereQuery(const PhysicsWorld::Impl& m, Vector3 c, float radius, LayerMask mask,
                        std::vector<BodyId>* out) {
    if (!finite(c)) return out ? (out->clear(), false) : false;
    btSphereShape sphere(querySize(radius));
    return overlap(m, sphere, btTransform(btQuaternion::getIdentity(), bullet::ToBt(c)), mask, out);
}

static bool capsuleQuery(const PhysicsWorld::Impl& m, Vector3 p0, Vector3 p1, float radius, LayerMask mask,
                         std::vector<BodyId>* out) {
    if (!finite(p0) || !finite(p1)) return out ? (out->clear(), false) : false;
    Vector3 axis = p1 - p0;
    float length = axis.magnitude();
    if (length <= kMinShapeSize) return sphereQuery(m, (p0 + p1) * 0.5f, radius, mask, out);
    btCapsuleShape capsule(querySize(radius), length);
    Quaternion turn = Quaternion::FromToRotation(Vector3::up(), axis / length);
    return overlap(m, capsule, btTransform(bullet::ToBt(turn), bullet::ToBt((p0 + p1) * 0.5f)), mask, out);
}

void PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                              std::vector<BodyId>& out) const {
    boxQuery(*impl_, center, halfExtents, rotation, mask, &out);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<BodyId>& out) const {
    sphereQuery(*impl_, center, radius, mask, &out);
}

void PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask,
                                  std::vector<BodyId>& out) const {
    capsuleQuery(*impl_, point0, point1, radius, mask, &out);
}

bool PhysicsWorld::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask) const {
    return boxQuery(*impl_, center, halfExtents, rotation, mask, nullptr);
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) const {
    return sphereQuery(*impl_, center, radius, mask, nullptr);
}

bool PhysicsWorld::CheckCapsule(Vector3 point0, Vector3 point1, float radius, LayerMask mask) const {
    return capsuleQuery(*impl_, point0, point1, radius, mask, nullptr);
}

// Bullet's broadphase finds the bodies along the ray; the entry point into each is computed
// exactly from its shape, as Bullet's iterative convex casts are off by up to a millimetre.
void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                              std::vector<RayHit>& out) const {
    out.clear();
    const Impl& m = *impl_;
    Vector3 dir = direction.normalized();
    if (mask.value == 0 || m.liveBodies == 0 || !finite(origin) || dir == Vector3::zero()) return;
    if (!(maxDistance >= 0.0f)) return;
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = bullet::ToBt(origin), to = bullet::ToBt(origin + dir * length);
    RayCandidates cb(from, to, mask);
    m.broadphase->rayTest(from, to, cb);

    for (int slot : cb.slots) {
        const BodySlot& s = m.slots[static_cast<size_t>(slot)];
        BodyId id{static_cast<uint32_t>(slot), s.generation};
        RayHit hit;
        if (!RayShape(s.desc.shape, position(id), rotation(id), origin, dir, length, hit.distance, hit.normal)) continue;
        hit.body = id;
        hit.point = origin + dir * hit.distance;
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [&](const RayHit& l, const RayHit& r) {
        if (l.distance != r.distance) return l.distance < r.distance;
        return m.slots[l.body.index].sequence < m.slots[r.body.index].sequence;
    });
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RayHit* hit) const {
    std::vector<RayHit> hits;
    RaycastAll(origin, direction, maxDistance, mask, hits);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

}  // namespace engine
