#include "platform/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine::bullet {

// Ends of the axis this much farther from the box than its closest point count as lying on it.
constexpr float kLineContact = 1e-3f;

// The dispatcher's pool hands out blocks sized for its own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btSphereBoxCollisionAlgorithm));

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    // The manifold is always (capsule, box): contact points are reported on the box, with the
    // normal from the box towards the capsule, whichever order the dispatcher calls us in.
    if (m_dispatcher->needsCollision(capsule, box)) {
        manifold_ = m_dispatcher->getNewManifold(capsule, box);
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& capsuleXf = capsuleWrap->getWorldTransform();
    const btTransform& boxXf = boxWrap->getWorldTransform();

    // The capsule's axis in the box's frame.
    const int up = capsule->getUpAxis();
    btVector3 halfAxis(0, 0, 0);
    halfAxis[up] = capsule->getHalfHeight();
    const btVector3 top = boxXf.invXform(capsuleXf(halfAxis));
    const btVector3 bottom = boxXf.invXform(capsuleXf(-halfAxis));
    const btVector3 he = box->getHalfExtentsWithMargin();
    float t;
    const float dist2 = SegmentBoxClosest(FromBt(bottom), FromBt(top - bottom), FromBt(he), t);

    if (dist2 > 1e-10f) {
        // Too far apart is filtered by the result against the manifold's breaking distance.
        auto contactAt = [&](float at) {
            const btVector3 onAxis = bottom + (top - bottom) * at;
            const btVector3 onBox(btClamped(onAxis.x(), -he.x(), he.x()), btClamped(onAxis.y(), -he.y(), he.y()),
                                  btClamped(onAxis.z(), -he.z(), he.z()));
            const float dist = (onAxis - onBox).length();
            if (dist <= 0.0f) return;
            const btVector3 normal = boxXf.getBasis() * ((onAxis - onBox) / dist);
            result->addContactPoint(normal, boxXf(onBox), dist - capsule->getRadius());
        };
        contactAt(t);
        // A capsule lying flat on a face touches it along a line: its two ends as well, or it
        // would balance on one point.
        const float dist = std::sqrt(dist2);
        for (float end : {0.0f, 1.0f}) {
            if (end == t) continue;
            const btVector3 p = bottom + (top - bottom) * end;
            const btVector3 q(btClamped(p.x(), -he.x(), he.x()), btClamped(p.y(), -he.y(), he.y()),
                              btClamped(p.z(), -he.z(), he.z()));
            if ((p - q).length() - dist < kLineContact) contactAt(end);
        }
    } else {
        // The axis reaches into the box: Bullet's penetration solver finds the way out.
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(capsule, box, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = capsuleXf;
        input.m_transformB = boxXf;
        const btScalar reach = capsule->getMargin() + box->getMargin() + manifold_->getContactBreakingThreshold();
        input.m_maximumDistanceSquared = reach * reach;
        gjk.getClosestPoints(input, *result, info.m_debugDraw);
    }
    if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (mem) CapsuleBoxAlgorithm(ci, body0, body1, m_swapped);
}

}  // namespace engine::bullet
