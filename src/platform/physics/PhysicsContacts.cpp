// Contacts after a step: Bullet's manifolds become one pair per two bodies, sorted by creation
// order, and are compared with the pairs of the previous step.

#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// A pair starts touching when its shapes are this close; it keeps touching for as long as
// Bullet keeps a contact point for it (up to its breaking distance of 2 cm), so a resting body
// whose contact jitters around zero does not begin to touch again and again.
constexpr float kBeginTouch = 1e-3f;

bool keyLess(const TrackedPair& l, const TrackedPair& r) {
    return l.seqA != r.seqA ? l.seqA < r.seqA : l.seqB < r.seqB;
}
bool sameKey(const TrackedPair& l, const TrackedPair& r) { return l.seqA == r.seqA && l.seqB == r.seqB; }

// Which pairs report at all: a trigger needs something that moves, a collision something the
// simulation moves.
bool reports(const BodyDesc& x, const BodyDesc& y) {
    if (x.isTrigger || y.isTrigger) return x.type != BodyType::Static || y.type != BodyType::Static;
    return x.type == BodyType::Dynamic || y.type == BodyType::Dynamic;
}

}  // namespace

void PhysicsWorld::Impl::collectContacts() {
    scratch.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* mf = dispatcher->getManifoldByIndexInternal(i);
        const int points = mf->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        const BodySlot& s0 = slotOf(o0);
        const BodySlot& s1 = slotOf(o1);
        if (!reports(s0.desc, s1.desc)) continue;

        int deepest = 0;
        for (int p = 1; p < points; ++p)
            if (mf->getContactPoint(p).getDistance() < mf->getContactPoint(deepest).getDistance()) deepest = p;
        const btManifoldPoint& cp = mf->getContactPoint(deepest);

        // Bullet's normal lies on body 1 and points towards body 0.
        const bool swap = s1.sequence < s0.sequence;
        TrackedPair t;
        t.seqA = swap ? s1.sequence : s0.sequence;
        t.seqB = swap ? s0.sequence : s1.sequence;
        t.pair.a = idOf(swap ? o1 : o0);
        t.pair.b = idOf(swap ? o0 : o1);
        t.pair.trigger = s0.desc.isTrigger || s1.desc.isTrigger;
        t.pair.normal = bullet::FromBt(swap ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
        t.pair.point = bullet::FromBt(swap ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB());
        t.pair.separation = cp.getDistance();
        scratch.push_back(t);
    }
    std::sort(scratch.begin(), scratch.end(), keyLess);
    // One pair per two bodies, however many manifolds Bullet keeps for them: the deepest wins.
    size_t kept = 0;
    for (size_t i = 0; i < scratch.size(); ++i) {
        if (kept > 0 && sameKey(scratch[kept - 1], scratch[i])) {
            if (scratch[i].pair.separation < scratch[kept - 1].pair.separation) scratch[kept - 1] = scratch[i];
            continue;
        }
        scratch[kept++] = scratch[i];
    }
    scratch.resize(kept);

    std::vector<TrackedPair>& now = next;
    now.clear();
    began.clear();
    ended.clear();
    size_t prev = 0;
    for (const TrackedPair& t : scratch) {
        while (prev < touching.size() && keyLess(touching[prev], t)) ++prev;
        const TrackedPair* before = prev < touching.size() && sameKey(touching[prev], t) ? &touching[prev] : nullptr;
        if (!before && t.pair.separation > kBeginTouch) continue;
        now.push_back(t);
        if (!before || before->pair.trigger != t.pair.trigger) began.push_back(t.pair);
    }
    // Pairs that were touching and are not (or are now of the other kind).
    size_t cur = 0;
    for (const TrackedPair& t : touching) {
        while (cur < now.size() && keyLess(now[cur], t)) ++cur;
        const bool still = cur < now.size() && sameKey(now[cur], t) && now[cur].pair.trigger == t.pair.trigger;
        if (!still) ended.push_back(t.pair);
    }
    touching.swap(now);
    contacts.clear();
    for (const TrackedPair& t : touching) contacts.push_back(t.pair);
}

}  // namespace engine
