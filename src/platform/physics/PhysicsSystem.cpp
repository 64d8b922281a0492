/*
 * Mirrors registered colliders and rigid bodies into a PhysicsWorld and carries poses both ways
 * around the step. A collider's role follows from the nearest registered rigid body at or above
 * it: static without one, the simulated body when it is that rigid body's primary collider,
 * otherwise a kinematic follower. regroup settles those roles whenever registration changes them.
 * Synced poses record what transform and body last agreed on, and pulled poses what the simulation
 * last reported; comparing with them tells a move made by code from one made by the step.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/data/ProjectSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

FB_REGISTER_SUBSYSTEM(PhysicsSystem, PhysicsSystem::kOrder)

namespace {

// A rigid body without a collider still needs a body to move; this one touches nothing that
// matters (a trigger of a tenth of a millimetre, owned by no collider, so never reported).
constexpr float kBareBodyRadius = 1e-4f;

// Calls f on every enabled component of the object, as they are now: callbacks may add
// components, which then wait for the next contact.
template <class F>
void forEachEnabled(GameObject& go, F&& f) {
    // Pointers are copied first so that f can grow the component list without upsetting the loop.
    // The enabled check comes right before each call, so a component disabled by an earlier
    // callback is passed over.
    std::vector<Component*> comps;
    comps.reserve(go.components().size());
    for (const auto& c : go.components()) comps.push_back(c.get());
    for (Component* c : comps)
        if (c->isActiveAndEnabled()) f(*c);
}

// The receiver's object, and its rigid body's object when that is another one.
template <class F>
void forEachReceiver(Collider& receiver, Rigidbody* rb, F&& f) {
    GameObject& own = receiver.gameObject();
    forEachEnabled(own, f);
    // When collider and rigid body share one object this second pass is skipped, or its components
    // would get the same event twice.
    if (rb && &rb->gameObject() != &own && rb->gameObject().activeInHierarchy()) forEachEnabled(rb->gameObject(), f);
}

}  // namespace

PhysicsSystem::PhysicsSystem(World&) {
    // No body exists yet, so each pair only changes the matrix and nothing has to re-enter the
    // broadphase.
    for (auto [a, b] : ProjectSettings::Current().IgnoredLayerPairs()) physics_.SetLayerCollision(a, b, false);
}

PhysicsSystem::~PhysicsSystem() {
    // The World unloads its scene before its subsystems go; anything still registered (a
    // component kept alive elsewhere) must not call back into a dead service.
    for (Collider* c : colliders_) c->registered_ = false, c->system_ = nullptr;
    for (Rigidbody* rb : rigidbodies_) rb->registered_ = false, rb->system_ = nullptr, rb->primary_ = nullptr;
}

// The cast relies on buildBody storing a Collider* as userData. Bare bodies leave it null, and a
// stale handle gives null as well.
Collider* PhysicsSystem::ColliderOf(BodyId body) const { return static_cast<Collider*>(physics_.userData(body)); }

// ---- attachment --------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::findAttached(const Collider& c) const {
    // Climbs from the collider's own object to the root and stops at the nearest rigid body
    // registered here. Unregistered ones are passed over, so with one of those on the parent and a
    // registered one on the grandparent, the grandparent's is returned.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->registered_ && rb->system_ == this)
                return rb;
    return nullptr;
}

Collider* PhysicsSystem::primaryOf(const Rigidbody& rb) const {
    // Looks only at the rigid body's own object, in component order: of two registered colliders
    // there the first becomes primary and the second a follower. Colliders on children do not
    // qualify.
    for (const auto& comp : rb.gameObject().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->registered_ && c->system_ == this) return c;
    return nullptr;
}

void PhysicsSystem::destroyBody(Collider& c) {
    // DestroyBody ignores a zero or stale handle, so this may run on a collider that has no body
    // yet, as happens at its first build.
    physics_.DestroyBody(c.body_);
    c.body_ = {};
}

// Replaces the collider's body with one made for the given role. rb must not be null for Primary,
// whose settings and velocity come from it.
void PhysicsSystem::buildBody(Collider& c, int roleValue, Rigidbody* rb) {
    // The header only forward-declares Collider, so the nested Role cannot be named there and
    // travels as an int.
    const auto role = static_cast<Collider::Role>(roleValue);
    destroyBody(c);
    Transform& t = c.transform();
    const Vector3 scale = t.lossyScale();
    BodyDesc d;
    d.shape = c.MakeShape(scale);
    d.position = t.position();
    d.rotation = t.rotation();
    // This is the collider's own object, so a follower on a child is filtered by the child's layer
    // and not by the rigid body's.
    d.layerSource = &c.gameObject().layer;
    d.isTrigger = c.isTrigger_;
    d.userData = &c;
    switch (role) {
        case Collider::Role::Static:
            d.type = BodyType::Static;
            break;
        case Collider::Role::Follower:
            // A follower is not simulated: its transform moves along with the rigid body's, and
            // pushTransforms hands that pose to the body before the next step.
            d.type = BodyType::Kinematic;
            break;
        case Collider::Role::Primary:
            d.type = rb->isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
            d.mass = rb->mass_;
            d.useGravity = rb->useGravity_;
            d.freezeRotation = rb->freezeRotation_;
            d.drag = rb->drag_;
            d.angularDrag = rb->angularDrag_;
            break;
    }
    c.body_ = physics_.CreateBody(d);
    c.role_ = role;
    c.attached_ = rb;
    // Recording what the body was built from keeps the next pushTransforms from taking it for a
    // move, a rescale or a new parent.
    c.syncedPosition_ = d.position;
    c.syncedRotation_ = d.rotation;
    c.syncedScale_ = scale;
    c.syncedParent_ = t.parent();
    if (role == Collider::Role::Primary) {
        // Hands over the velocity kept in the rigid body, so a rebuilt body goes on moving.
        // PhysicsWorld ignores both calls for a kinematic body.
        physics_.SetLinearVelocity(c.body_, rb->velocity_);
        physics_.SetAngularVelocity(c.body_, rb->angularVelocity_);
        // Read back instead of copied from d, because pullTransforms compares with what the world
        // reports, and that can differ by rounding.
        rb->pulledPosition_ = physics_.position(c.body_);
        rb->pulledRotation_ = physics_.rotation(c.body_);
    }
}

void PhysicsSystem::saveVelocity(Rigidbody& rb) {
    BodyId b = rb.body();
    // Without a valid body the world would report zero, which must not overwrite the velocity
    // already stored.
    if (!physics_.IsValid(b)) return;
    rb.velocity_ = physics_.linearVelocity(b);
    rb.angularVelocity_ = physics_.angularVelocity(b);
}

void PhysicsSystem::ensureOwnBody(Rigidbody& rb) {
    if (physics_.IsValid(rb.ownBody_)) return;
    Transform& t = rb.transform();
    BodyDesc d;
    d.type = rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    d.shape = ShapeDesc::Sphere(kBareBodyRadius);
    d.position = t.position();
    d.rotation = t.rotation();
    d.layerSource = &rb.gameObject().layer;
    d.isTrigger = true;
    d.mass = rb.mass_;
    d.useGravity = rb.useGravity_;
    d.freezeRotation = rb.freezeRotation_;
    d.drag = rb.drag_;
    d.angularDrag = rb.angularDrag_;
    rb.ownBody_ = physics_.CreateBody(d);
    physics_.SetLinearVelocity(rb.ownBody_, rb.velocity_);
    physics_.SetAngularVelocity(rb.ownBody_, rb.angularVelocity_);
    // These synced fields count only while there is no primary; with one, the primary collider's
    // fields are used instead.
    rb.syncedPosition_ = d.position;
    rb.syncedRotation_ = d.rotation;
    rb.pulledPosition_ = physics_.position(rb.ownBody_);
    rb.pulledRotation_ = physics_.rotation(rb.ownBody_);
}

// Makes the bodies of everything under `rb` match what they should be: its first own collider
// the simulated body, the others followers, and a bare body when it has no collider.
void PhysicsSystem::regroup(Rigidbody& rb) {
    Collider* primary = primaryOf(rb);
    if (primary != rb.primary_) {
        // Read before the old body is destroyed or rebuilt, so that the next simulated body starts
        // with this velocity.
        saveVelocity(rb);
        // The bare body gives way once a collider can be simulated; otherwise two bodies would
        // stand for one rigid body.
        if (primary && physics_.IsValid(rb.ownBody_)) {
            physics_.DestroyBody(rb.ownBody_);
            rb.ownBody_ = {};
        }
        if (rb.primary_) rb.primary_->attached_ = nullptr;  // rebuilt below as a follower
        rb.primary_ = primary;
    }
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        // findAttached stops at the nearest rigid body, so colliders under a nested one stay with
        // that one.
        if (!c->registered_ || c->system_ != this || findAttached(*c) != &rb) continue;
        const auto want = c == primary ? Collider::Role::Primary : Collider::Role::Follower;
        // A body that already has the right role and owner is kept, so regrouping does not disturb
        // it.
        if (physics_.IsValid(c->body_) && c->role_ == want && c->attached_ == &rb) continue;
        buildBody(*c, static_cast<int>(want), &rb);
    }
    if (!primary) ensureOwnBody(rb);
}

void PhysicsSystem::Register(Collider& c) {
    if (c.registered_) return;
    c.system_ = this;
    // Must be set before the regroup below, since primaryOf and regroup skip unregistered
    // colliders.
    c.registered_ = true;
    c.body_ = {};
    c.attached_ = nullptr;
    colliders_.push_back(&c);
    // A full regroup is needed because the newcomer may come earlier in component order than the
    // present primary and take its place, turning that one into a follower.
    if (Rigidbody* rb = findAttached(c))
        regroup(*rb);
    else
        buildBody(c, static_cast<int>(Collider::Role::Static), nullptr);
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!c.registered_ || c.system_ != this) return;
    Rigidbody* rb = c.attached_;
    const bool wasPrimary = rb && rb->primary_ == &c;
    // Has to come before destroyBody, after which the velocity can no longer be read.
    if (wasPrimary) saveVelocity(*rb);
    destroyBody(c);
    c.registered_ = false;
    c.attached_ = nullptr;
    std::erase(colliders_, &c);
    // Losing a follower changes nobody else's role. Losing the primary does: regroup promotes the
    // next collider on the object or falls back to a bare body. registered_ is already false here,
    // so primaryOf cannot choose this collider again.
    if (wasPrimary) {
        rb->primary_ = nullptr;
        regroup(*rb);
    }
}

void PhysicsSystem::Register(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.system_ = this;
    rb.registered_ = true;
    rb.primary_ = nullptr;
    rb.ownBody_ = {};
    rigidbodies_.push_back(&rb);
    // Also takes over colliders below that were static or belonged to a rigid body further up, now
    // that this one is nearer.
    regroup(rb);
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
    if (!rb.registered_ || rb.system_ != this) return;
    // The velocity stays in the component, and a later registration builds its body with it.
    saveVelocity(rb);
    physics_.DestroyBody(rb.ownBody_);
    rb.ownBody_ = {};
    // Cleared before the search below, so that findAttached passes over this rigid body and looks
    // further up.
    rb.registered_ = false;
    rb.primary_ = nullptr;
    std::erase(rigidbodies_, &rb);
    // Its colliders become static, or join a rigid body further up.
    std::vector<Rigidbody*> adopters;
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_)
        if (c->attached_ == &rb) orphans.push_back(c);
    for (Collider* c : orphans) {
        c->attached_ = nullptr;
        if (Rigidbody* other = findAttached(*c)) {
            // Several orphans may find the same new owner; listing it once means one regroup
            // places them all.
            if (std::find(adopters.begin(), adopters.end(), other) == adopters.end()) adopters.push_back(other);
        } else {
            buildBody(*c, static_cast<int>(Collider::Role::Static), nullptr);
        }
    }
    for (Rigidbody* other : adopters) regroup(*other);
}

void PhysicsSystem::MoveNow(Rigidbody& rb) {
    BodyId b = rb.body();
    if (!physics_.IsValid(b)) return;
    Transform& t = rb.transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    // A kinematic body gets a target from which the step derives its velocity. A dynamic one is
    // placed there at once and keeps the velocity it had.
    if (rb.isKinematic_)
        physics_.MoveKinematic(b, p, q);
    else
        physics_.SetPose(b, p, q);
    // Marks the pose as already pushed, so pushTransforms does not apply it a second time.
    if (rb.primary_) {
        rb.primary_->syncedPosition_ = p;
        rb.primary_->syncedRotation_ = q;
    } else {
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = q;
    }
}

// ---- the step ----------------------------------------------------------------------------------

static void pushPose(PhysicsWorld& physics, BodyId body, Vector3 p, Quaternion q) {
    if (physics.type(body) == BodyType::Kinematic)
        physics.MoveKinematic(body, p, q);
    else
        physics.SetPose(body, p, q);
}

void PhysicsSystem::pushTransforms() {
    std::vector<Collider*> reparented;
    for (Collider* c : colliders_) {
        const Transform& t = c->transform();
        if (t.parent() != c->syncedParent_) {
            // Registering again edits colliders_, so these wait until the loop over it has ended.
            reparented.push_back(c);  // may now belong to another rigid body
            continue;
        }
        const Vector3 scale = t.lossyScale();
        if (scale != c->syncedScale_) {
            physics_.SetShape(c->body_, c->MakeShape(scale));
            c->syncedScale_ = scale;
        }
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        // An exact comparison works because the synced pose is a copy of what the transform itself
        // returned earlier.
        if (p == c->syncedPosition_ && q == c->syncedRotation_) continue;
        pushPose(physics_, c->body_, p, q);
        c->syncedPosition_ = p;
        c->syncedRotation_ = q;
    }
    // Each gets a new body with the role its new place calls for, and moves to the end of the
    // registration order.
    for (Collider* c : reparented) {
        Unregister(*c);
        Register(*c);
    }
    for (Rigidbody* rb : rigidbodies_) {
        // With a primary there is no bare body, and the transform was already handled through the
        // collider above.
        if (!rb->ownBody_) continue;
        const Transform& t = rb->transform();
        const Vector3 p = t.position();
        const Quaternion q = t.rotation();
        if (p == rb->syncedPosition_ && q == rb->syncedRotation_) continue;
        pushPose(physics_, rb->ownBody_, p, q);
        rb->syncedPosition_ = p;
        rb->syncedRotation_ = q;
    }
}

void PhysicsSystem::pullTransforms() {
    for (Rigidbody* rb : rigidbodies_) {
        BodyId b = rb->body();
        // Static and kinematic bodies take their pose from the transform, so there is nothing to
        // write back.
        if (!physics_.IsValid(b) || physics_.type(b) != BodyType::Dynamic) continue;
        const Vector3 p = physics_.position(b);
        const Quaternion q = physics_.rotation(b);
        // A body at rest leaves its transform untouched instead of rewriting it at every step.
        if (p == rb->pulledPosition_ && q == rb->pulledRotation_) continue;
        rb->pulledPosition_ = p;
        rb->pulledRotation_ = q;
        Transform& t = rb->transform();
        if (rb->freezeRotation_)
            t.SetPosition(p);
        else
            t.SetPositionAndRotation(p, q);
        // What the transform reads back (rounded through its parents) is what counts as "not
        // moved by code" at the next step.
        Vector3& syncedP = rb->primary_ ? rb->primary_->syncedPosition_ : rb->syncedPosition_;
        Quaternion& syncedQ = rb->primary_ ? rb->primary_->syncedRotation_ : rb->syncedRotation_;
        syncedP = t.position();
        syncedQ = t.rotation();
    }
}

void PhysicsSystem::dispatchContacts() {
    const std::vector<ContactPair>& began = physics_.beganContacts();
    if (began.empty()) return;
    // Everything the callbacks need is copied before the first one runs, because a callback may
    // change velocities, attachments or bodies that later pairs depend on.
    struct Pending {
        Ref<Collider> a, b;
        ContactPair pair;
        Vector3 velocityA, velocityB;
    };
    std::vector<Pending> events;
    events.reserve(began.size());
    for (const ContactPair& p : began) {
        Collider* a = ColliderOf(p.a);
        Collider* b = ColliderOf(p.b);
        // A bare body has no collider, so its pairs end here.
        if (!a || !b) continue;
        // The velocity from before the step is used, as the solver has already changed the current
        // one on impact. A collider without a rigid body counts as standing still.
        Vector3 va = a->attached_ ? a->attached_->velocityBeforeStep_ : Vector3{};
        Vector3 vb = b->attached_ ? b->attached_->velocityBeforeStep_ : Vector3{};
        events.push_back({Ref<Collider>(a), Ref<Collider>(b), p, va, vb});
    }
    for (const Pending& e : events) {
        // An earlier callback may have disabled, moved to another body or destroyed either side.
        auto live = [&] {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            // Comparing handles also rejects a collider registered anew in the meantime: its new
            // body has a different handle.
            return a && b && a->registered_ && b->registered_ && a->body_ == e.pair.a && b->body_ == e.pair.b;
        };
        if (!live()) continue;
        Collider& a = *e.a.get();
        Collider& b = *e.b.get();
        if (e.pair.trigger) {
            forEachReceiver(a, a.attached_, [&](Component& c) { c.OnTriggerEnter(b); });
            // The callbacks on the first side may have ended the pair, so it is checked again
            // before the second side hears of it.
            if (!live()) continue;
            forEachReceiver(b, b.attached_, [&](Component& c) { c.OnTriggerEnter(a); });
            continue;
        }
        Collision forA;
        forA.collider = &b;
        forA.rigidbody = b.attached_;
        forA.gameObject = &b.gameObject();
        forA.transform = &b.transform();
        // Seen from the receiver: a body falling at (0, -5, 0) onto a static floor gets (0, -5,
        // 0), and the floor gets (0, 5, 0).
        forA.relativeVelocity = e.velocityA - e.velocityB;
        forA.contact = {e.pair.point, e.pair.normal, e.pair.separation};
        forEachReceiver(a, a.attached_, [&](Component& c) { c.OnCollisionEnter(forA); });
        if (!live()) continue;
        Collision forB;
        forB.collider = &a;
        forB.rigidbody = a.attached_;
        forB.gameObject = &a.gameObject();
        forB.transform = &a.transform();
        forB.relativeVelocity = e.velocityB - e.velocityA;
        // The pair's normal points towards a, so it is flipped here; each side then receives a
        // normal pointing towards itself.
        forB.contact = {e.pair.point, -e.pair.normal, e.pair.separation};
        forEachReceiver(b, b.attached_, [&](Component& c) { c.OnCollisionEnter(forB); });
    }
}

void PhysicsSystem::FixedStep(World& world) {
    pushTransforms();
    // Taken after the push and before the step, the last moment at which the approach velocity is
    // still intact for dispatchContacts.
    for (Rigidbody* rb : rigidbodies_) rb->velocityBeforeStep_ = rb->velocity();
    physics_.Step(world.time.fixedDeltaTime);
    pullTransforms();
    // Runs after the pull, so callbacks find the transforms at the poses this step produced.
    dispatchContacts();
}

}  // namespace engine
