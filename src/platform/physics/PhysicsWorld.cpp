// PhysicsWorld: the world, its bodies and the step. Contacts and queries live in their own files.

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/CapsuleBoxAlgorithm.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

constexpr float kMinMass = 1e-7f;

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Returns v, or min when v is smaller or not finite; with min 0, both -2 and infinity give 0. The
// flag is set but not cleared here, so one flag can gather several checks, and a caller must reset
// it between groups that are logged separately.
float atLeast(float v, float min, bool& fixed) {
    if (std::isfinite(v) && v >= min) return v;
    fixed = true;
    return min;
}

// For setters of one value: corrected and logged when out of range.
float checkedAtLeast(float v, float min, const char* what) {
    bool fixed = false;
    float r = atLeast(v, min, fixed);
    if (fixed) LogWarningf("physics", "%s must be a number of at least %g; corrected", what, static_cast<double>(min));
    return r;
}

ShapeDesc checkedShape(ShapeDesc s) {
    bool fixed = false;
    s.halfExtents = {atLeast(s.halfExtents.x, kMinShapeSize, fixed), atLeast(s.halfExtents.y, kMinShapeSize, fixed),
                     atLeast(s.halfExtents.z, kMinShapeSize, fixed)};
    s.radius = atLeast(s.radius, kMinShapeSize, fixed);
    // Zero is allowed, unlike for the other sizes, because a capsule lower than its two caps is
    // simply a sphere. All sizes are checked whatever the kind, so a bad radius is corrected and
    // logged for a box too.
    s.height = atLeast(s.height, 0.0f, fixed);
    if (!finite(s.center)) {
        s.center = {};
        fixed = true;
    }
    if (s.axis < 0 || s.axis > 2) {
        s.axis = 1;
        fixed = true;
    }
    if (fixed) LogWarning("physics", "shape with a negative, tiny or non-finite size, a bad centre or axis; corrected");
    return s;
}

Quaternion checkedRotation(Quaternion q) {
    float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!finite(q) || len2 < 1e-12f) {
        LogWarning("physics", "non-finite or zero rotation; using identity");
        return Quaternion::identity();
    }
    // A rotation that is already close to unit length is returned unchanged, so reading it back
    // gives exactly what was set. One of length 1.001 has a squared length of about 1.002, outside
    // the tolerance, and is normalized.
    return std::fabs(len2 - 1.0f) < 1e-6f ? q : q.normalized();
}

Vector3 checkedPosition(Vector3 p) {
    if (finite(p)) return p;
    LogWarning("physics", "non-finite position; using the origin");
    return {};
}

// addToWorld shifts a bit by the layer and looks up its mask, so a value out of range must not get
// that far.
int checkedLayer(int layer) {
    if (layer >= 0 && layer < LayerCollisionMatrix::kLayers) return layer;
    LogWarningf("physics", "layer %d out of range; using 0", layer);
    return 0;
}

BodyDesc checkedDesc(const BodyDesc& in) {
    BodyDesc d = in;
    d.shape = checkedShape(d.shape);
    d.position = checkedPosition(d.position);
    d.rotation = checkedRotation(d.rotation);
    d.layer = checkedLayer(d.layer);
    bool fixed = false;
    d.mass = atLeast(d.mass, kMinMass, fixed);
    // The mass is corrected for each body type but logged only where it matters at once. A static
    // body given mass 0 quietly stores the minimum, which it would use if it were turned dynamic
    // later.
    if (fixed && d.type == BodyType::Dynamic) LogWarning("physics", "dynamic body without a positive mass; corrected");
    // Reset so that a corrected mass does not set off the drag and friction warning too.
    fixed = false;
    d.drag = atLeast(d.drag, 0.0f, fixed);
    d.angularDrag = atLeast(d.angularDrag, 0.0f, fixed);
    d.friction = atLeast(d.friction, 0.0f, fixed);
    if (fixed) LogWarning("physics", "negative or non-finite drag or friction; corrected");
    return d;
}

// Bullet scales velocities by (1 - damping)^dt each step; the engine's drag divides them by
// (1 + drag * dt). Both agree for the step length given.
float bulletDamping(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    // Solves (1 - damping)^dt = 1 / (1 + drag * dt) for the damping. With drag 1 and dt 0.02 that
    // is 1 - 1.02^-50, about 0.63; Bullet then scales by 0.37^0.02, about 0.98, which is 1 / 1.02.
    // dt must be positive.
    return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

}  // namespace

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both sides must accept each other: each body's group bit has to be in the other's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two static bodies are not paired, even if one is a trigger. Kinematic bodies are not static
    // in this sense and still pair with static ones.
    return !(o0->isStaticObject() && o1->isStaticObject());
}

// ---- Impl ------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // Bullet's default pools hold 4096 contact manifolds and pair algorithms, written through
    // when made (3-4 MB); a level has a few hundred pairs at most, and past the pool Bullet
    // allocates from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    capsuleBox = std::make_unique<bullet::CapsuleBoxAlgorithm::CreateFunc>();
    boxCapsule = std::make_unique<bullet::CapsuleBoxAlgorithm::CreateFunc>();
    // Both type orders are registered; this flag tells the second function that the box comes
    // first. The dispatcher keeps plain pointers to the two, so they must live as long as it does.
    boxCapsule->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // An overlap callback replaces Bullet's default group and mask test, which is why
    // LayerPairFilter makes that test itself.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Bodies that move get their bounds refreshed by the step; the others whenever they are
    // moved or reshaped (see SetPose, SetShape), which spares a pass over every static body.
    world->setForceUpdateAllAabbs(false);
    // No continuous collision: bounds need only cover where a body is, not where it may go.
    world->getDispatchInfo().m_useContinuous = false;
}

// A destructor's body runs before the members are destroyed, so the world and the bodies both
// still exist for the removal.
PhysicsWorld::Impl::~Impl() {
    // Bullet's world tears down the broadphase entries of the bodies it still holds.
    for (BodySlot& s : slots)
        if (s.live()) world->removeRigidBody(s.body.get());
}

// Turns a handle into its slot, or null for the zero handle, an index past the end, a freed slot
// or one used again since. If slot 3 now has generation 2, the old handle {3, 1} gives null. The
// public methods rely on this to ignore stale handles.
BodySlot* PhysicsWorld::Impl::get(BodyId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    BodySlot& s = slots[id.index];
    return s.live() && s.generation == id.generation ? &s : nullptr;
}

const BodySlot* PhysicsWorld::Impl::get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }

BodyId PhysicsWorld::Impl::idOf(const btCollisionObject* o) const {
    // CreateBody stores the slot index in the Bullet object, so this holds only for objects made
    // there.
    auto index = static_cast<uint32_t>(o->getUserIndex());
    return BodyId{index, slots[index].generation};
}

const BodySlot& PhysicsWorld::Impl::slotOf(const btCollisionObject* o) const {
    return slots[static_cast<size_t>(o->getUserIndex())];
}

btTransform PhysicsWorld::Impl::ShapeTransform(const ShapeDesc& shape, Vector3 position, Quaternion rotation) {
    // Bullet's transform sits at the shape's centre, not at the body's origin. A body at (0, 1,
    // 0), unrotated, with its centre at (0, 0.5, 0) gets (0, 1.5, 0); positionOf undoes this.
    return btTransform(bullet::ToBt(rotation), bullet::ToBt(position + rotation * shape.center));
}

void PhysicsWorld::Impl::addToWorld(BodySlot& s) {
    const int layer = s.desc.layer;
    // One bit per layer: layer 3 gives 8. The shift is done unsigned because layer 31 reaches the
    // sign bit of an int.
    const int group = static_cast<int>(1u << layer);
    const int mask = static_cast<int>(matrix.Mask(layer));
    // A body turned static may still carry DISABLE_DEACTIVATION, a state Bullet's ordinary setter
    // will not leave. Forcing ACTIVE_TAG clears it, so that adding the body can put it to sleep.
    if (s.desc.type == BodyType::Static) s.body->forceActivationState(ACTIVE_TAG);
    world->addRigidBody(s.body.get(), group, mask);
    // Moving bodies never sleep: a velocity written or a trigger switched must take effect at
    // the next step, and a sleeping body would miss both.
    if (s.desc.type != BodyType::Static) s.body->forceActivationState(DISABLE_DEACTIVATION);
    world->updateSingleAabb(s.body.get());
}

void PhysicsWorld::Impl::removeFromWorld(BodySlot& s) { world->removeRigidBody(s.body.get()); }

void PhysicsWorld::Impl::changeLayer(BodySlot& s, int layer) {
    if (layer == s.desc.layer) return;
    // Re-entering the broadphase drops the pairs the new masks forbid and finds the new ones.
    removeFromWorld(s);
    // Changed between removal and return, since addToWorld reads the group and mask from it.
    s.desc.layer = layer;
    addToWorld(s);
}

void PhysicsWorld::Impl::followLayerSources() {
    for (BodySlot& s : slots) {
        if (!s.live() || !s.desc.layerSource || *s.desc.layerSource == s.sourceSeen) continue;
        // The raw value is remembered, not the corrected one. A field set to 40 is therefore
        // logged and mapped to layer 0 once, not again at every step.
        s.sourceSeen = *s.desc.layerSource;
        changeLayer(s, checkedLayer(s.sourceSeen));
    }
}

void PhysicsWorld::Impl::applyDamping(BodySlot& s) {
    // The result depends on the step length as well as on the drags, so Step repeats this for each
    // live body when dt changes.
    s.body->setDamping(bulletDamping(s.desc.drag, dampingDt), bulletDamping(s.desc.angularDrag, dampingDt));
}

// Brings the Bullet body in line with its description. Setters change the description first and
// then call this; it may be repeated at will, as each setting is derived afresh.
void PhysicsWorld::Impl::applyDesc(BodySlot& s) {
    btRigidBody& b = *s.body;
    const BodyDesc& d = s.desc;
    const bool dynamic = d.type == BodyType::Dynamic;

    // Mass first: Bullet marks a zero-mass body static, and the flags below say what it is.
    btVector3 inertia(0, 0, 0);
    // The inertia comes from shape and mass together, so a change of either has to pass through
    // here.
    if (dynamic) s.shape->calculateLocalInertia(d.mass, inertia);
    b.setMassProps(dynamic ? d.mass : 0.0f, inertia);
    b.updateInertiaTensor();

    int rbFlags = b.getFlags();
    if (dynamic && d.useGravity) {
        b.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet turns this acceleration into a force using the body's mass, so it must follow
        // setMassProps.
        b.setGravity(world->getGravity());
    } else {
        // Without the flag, Bullet would give the body the world's gravity again when it is added
        // back or when the world's gravity changes.
        b.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }

    const bool rotates = dynamic && !d.freezeRotation;
    b.setAngularFactor(rotates ? 1.0f : 0.0f);
    // Gyroscopic terms cost a matrix solve per body and step; a body that cannot turn has none.
    if (rotates)
        b.setFlags(b.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // The angular factor only keeps forces and impulses from adding spin; spin the body already
    // has must be cleared separately.
    if (!rotates) b.setAngularVelocity(btVector3(0, 0, 0));
    if (!dynamic) b.setLinearVelocity(btVector3(0, 0, 0));
    b.setFriction(d.friction);
    b.setRestitution(0.0f);
    applyDamping(s);

    // The three flags are cleared first and only the wanted ones set, so a change of type or
    // trigger leaves no old flag behind.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (d.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
}

// ---- world -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, as deleting it through the unique_ptr requires.
PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return bullet::FromBt(impl_->world->getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
    if (!finite(g)) {
        LogWarning("physics", "non-finite gravity ignored");
        return;
    }
    // Bullet's own setter skips bodies it considers asleep; ours never sleep, but static bodies
    // turned dynamic later pick the gravity up in applyDesc anyway.
    impl_->world->setGravity(bullet::ToBt(g));
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is refused too. A refused step leaves the poses and the
    // contact lists of the last one as they were.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Impl& m = *impl_;
    // The damping values were computed for a particular step length and would give the wrong drag
    // at another.
    if (dt != m.dampingDt) {
        m.dampingDt = dt;
        for (BodySlot& s : m.slots)
            if (s.live()) m.applyDamping(s);
    }
    // maxSubSteps 0: exactly one step of dt, no interpolation, no accumulated remainder.
    m.followLayerSources();
    // Layers have been brought up to date by now, because this call decides which bodies meet.
    m.world->stepSimulation(dt, 0, dt);
    // Bullet refreshes bounds before its collision pass, for the poses it predicted; queries
    // between steps need the bounds of where the bodies actually ended up.
    m.world->updateAabbs();
    m.collectContacts();
}

int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

// ---- layers ----------------------------------------------------------------------------------

const LayerCollisionMatrix& PhysicsWorld::layerCollisionMatrix() const { return impl_->matrix; }

bool PhysicsWorld::GetLayerCollision(int a, int b) const { return impl_->matrix.Get(a, b); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    Impl& m = *impl_;
    // An invalid pair is ignored and not mapped to layer 0, which would change the rule for an
    // unrelated layer.
    if (a < 0 || b < 0 || a >= LayerCollisionMatrix::kLayers || b >= LayerCollisionMatrix::kLayers) {
        LogWarningf("physics", "layer collision (%d, %d) out of range; ignored", a, b);
        return;
    }
    if (m.matrix.Get(a, b) == collide) return;
    m.matrix.Set(a, b, collide);
    // A body's mask is handed to Bullet when it is added, so bodies on either layer must re-enter
    // to get the new one. This costs a removal and an insertion per body, and nothing while the
    // world is still empty.
    for (BodySlot& s : m.slots) {
        if (!s.live() || (s.desc.layer != a && s.desc.layer != b)) continue;
        m.removeFromWorld(s);
        m.addToWorld(s);
    }
}

// ---- bodies ----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& m = *impl_;
    uint32_t index;
    // The slot freed last is used again first; its generation outlives the destroyed body, which
    // is how old handles are told apart.
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m.slots.size());
        m.slots.emplace_back();
    }
    BodySlot& s = m.slots[index];
    // Each use of a slot raises its generation, and the wrap-around goes to 1 and not 0, because
    // generation 0 marks the zero handle.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    // Slot indices say nothing about age once slots are reused; this number keeps growing with
    // each body made.
    s.sequence = m.nextSequence++;
    s.desc = checkedDesc(desc);
    // A layer source takes precedence over desc.layer. Its raw value is noted so that
    // followLayerSources acts only on a later change.
    if (s.desc.layerSource) {
        s.sourceSeen = *s.desc.layerSource;
        s.desc.layer = checkedLayer(s.sourceSeen);
    }
    s.shape = MakeBulletShape(s.desc.shape);

    // Starts with zero mass and no inertia, as applyDesc sets the real values. No motion state is
    // given, so the pose is read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape.get());
    info.m_startWorldTransform = Impl::ShapeTransform(s.desc.shape, s.desc.position, s.desc.rotation);
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(index));
    // Must come before addToWorld, because Bullet looks at the static and gravity flags when a
    // body is added.
    m.applyDesc(s);
    m.addToWorld(s);
    ++m.liveBodies;
    return BodyId{index, s.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    // A second call with the same handle ends here, so a slot cannot enter the free list twice.
    if (!s) return;
    // The order matters: the world lets go of the body first, then the body goes, and last the
    // shape it points to.
    m.removeFromWorld(*s);
    s->body.reset();
    s->shape.reset();
    m.freeSlots.push_back(id.index);
    --m.liveBodies;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->get(id) != nullptr; }

BodyType PhysicsWorld::type(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    // A stale handle also reads as Static; where the difference matters, ask IsValid first, as
    // PhysicsSystem::pullTransforms does.
    return s ? s->desc.type : BodyType::Static;
}

// Static and kinematic bodies keep their pose in the description; a dynamic body's pose lives
// in Bullet and is copied back before the description becomes the authority.
static void captureDynamicPose(const PhysicsWorld& w, BodyId id, BodySlot& s) {
    if (s.desc.type != BodyType::Dynamic) return;
    s.desc.position = w.position(id);
    s.desc.rotation = w.rotation(id);
}

static void placeBody(BodySlot& s) {
    btTransform xf = PhysicsWorld::Impl::ShapeTransform(s.desc.shape, s.desc.position, s.desc.rotation);
    s.body->setWorldTransform(xf);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one. Setting both makes it a jump without velocity, where MoveKinematic leaves this
    // one behind.
    s.body->setInterpolationWorldTransform(xf);
    // The world-space inertia depends on the rotation, which may just have changed.
    s.body->updateInertiaTensor();
}

void PhysicsWorld::SetType(BodyId id, BodyType t) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    if (!s || s->desc.type == t) return;
    // Has to run while the type still says Dynamic, or the pose held by Bullet would be lost.
    captureDynamicPose(*this, id, *s);
    // Bullet sorts bodies into static and moving ones when they are added, so the type may change
    // only while the body is out of the world.
    m.removeFromWorld(*s);
    s->desc.type = t;
    placeBody(*s);
    // A change of type brings the body to rest; whoever turns one dynamic must write its velocity
    // afterwards.
    s->body->setLinearVelocity(btVector3(0, 0, 0));
    s->body->setAngularVelocity(btVector3(0, 0, 0));
    m.applyDesc(*s);
    m.addToWorld(*s);
}

const ShapeDesc* PhysicsWorld::shape(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    // Points into the stored description, which SetShape overwrites; copy it to keep the old
    // value.
    return s ? &s->desc.shape : nullptr;
}

void PhysicsWorld::SetShape(BodyId id, const ShapeDesc& shape) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    if (!s) return;
    ShapeDesc checked = checkedShape(shape);
    // The corrected shape is compared, so a faulty size that is corrected to the present one
    // counts as no change.
    if (checked == s->desc.shape) return;
    // Must come before the new shape is stored, since the body's origin is found by subtracting
    // the present centre offset.
    captureDynamicPose(*this, id, *s);
    // Cached collision algorithms belong to the old shape's kind, so the body leaves the
    // broadphase before its shape changes.
    m.removeFromWorld(*s);
    s->desc.shape = checked;
    auto fresh = MakeBulletShape(checked);
    s->body->setCollisionShape(fresh.get());
    // The old shape is freed here, after the body has been pointed at the new one.
    s->shape = std::move(fresh);
    // The centre offset may differ, so Bullet's transform is worked out again while the body's
    // origin stays put. The inertia follows in applyDesc.
    placeBody(*s);
    m.applyDesc(*s);
    m.addToWorld(*s);
}

int PhysicsWorld::layer(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->currentLayer() : 0;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    // With a layer source the owner's field decides, so a layer set here is ignored.
    if (!s || s->desc.layerSource) return;
    m.changeLayer(*s, checkedLayer(layer));
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s && s->desc.isTrigger;
}

void PhysicsWorld::SetTrigger(BodyId id, bool trigger) {
    BodySlot* s = impl_->get(id);
    if (!s || s->desc.isTrigger == trigger) return;
    s->desc.isTrigger = trigger;
    // The solver reads the flag at every step, so nothing else needs rebuilding.
    int flags = s->body->getCollisionFlags();
    if (trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s->body->setCollisionFlags(flags);
}

void* PhysicsWorld::userData(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->desc.userData : nullptr;
}

// ---- pose ------------------------------------------------------------------------------------

Quaternion PhysicsWorld::Impl::rotationOf(const BodySlot& s) const {
    // A body with frozen rotation does not turn in the simulation, so the stored quaternion is
    // returned exactly instead of one converted back from Bullet's matrix.
    if (s.desc.type != BodyType::Dynamic || s.desc.freezeRotation) return s.desc.rotation;
    return bullet::FromBt(s.body->getWorldTransform().getRotation());
}

Vector3 PhysicsWorld::Impl::positionOf(const BodySlot& s) const {
    if (s.desc.type != BodyType::Dynamic) return s.desc.position;
    Vector3 origin = bullet::FromBt(s.body->getWorldTransform().getOrigin());
    if (s.desc.shape.center == Vector3::zero()) return origin;
    // The reverse of ShapeTransform: a shape centre at (0, 1.5, 0) less an unrotated offset of (0,
    // 0.5, 0) gives the origin (0, 1, 0).
    return origin - rotationOf(s) * s.desc.shape.center;
}

Quaternion PhysicsWorld::rotation(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? impl_->rotationOf(*s) : Quaternion::identity();
}

Vector3 PhysicsWorld::position(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? impl_->positionOf(*s) : Vector3{};
}

// Places the body without touching its velocity, so a dynamic one carries on from the new pose.
void PhysicsWorld::SetPose(BodyId id, Vector3 position, Quaternion rotation) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    if (!s) return;
    s->desc.position = checkedPosition(position);
    s->desc.rotation = checkedRotation(rotation);
    placeBody(*s);
    // The step does not refresh the bounds of static bodies, and queries made before the next step
    // need the new place as well.
    m.world->updateSingleAabb(s->body.get());
}

void PhysicsWorld::MoveKinematic(BodyId id, Vector3 position, Quaternion rotation) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    if (!s) return;
    if (s->desc.type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    // Only the last target before a step counts: moved from x = 0 to 1 and then to 2 before a step
    // of 0.02, the body gets a velocity of 100 along x. Queries see each target at once.
    s->desc.position = checkedPosition(position);
    s->desc.rotation = checkedRotation(rotation);
    // Only the target moves; the step derives the velocity from the previous pose.
    s->body->setWorldTransform(Impl::ShapeTransform(s->desc.shape, s->desc.position, s->desc.rotation));
    m.world->updateSingleAabb(s->body.get());
}

Bounds PhysicsWorld::bounds(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    if (!s) return {};
    return s->desc.shape.WorldBounds(position(id), rotation(id));
}

// ---- motion ----------------------------------------------------------------------------------

Vector3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? bullet::FromBt(s->body->getLinearVelocity()) : Vector3{};
}

void PhysicsWorld::SetLinearVelocity(BodyId id, Vector3 v) {
    BodySlot* s = impl_->get(id);
    // A kinematic body's velocity comes from its moves and a static body has none, so a written
    // value is ignored for both.
    if (!s || s->desc.type != BodyType::Dynamic) return;
    if (!finite(v)) {
        LogWarning("physics", "non-finite velocity ignored");
        return;
    }
    s->body->setLinearVelocity(bullet::ToBt(v));
}

Vector3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? bullet::FromBt(s->body->getAngularVelocity()) : Vector3{};
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 w) {
    BodySlot* s = impl_->get(id);
    // Frozen bodies are refused here because the angular factor does not stop a velocity that is
    // written directly.
    if (!s || s->desc.type != BodyType::Dynamic || s->desc.freezeRotation) return;
    if (!finite(w)) {
        LogWarning("physics", "non-finite angular velocity ignored");
        return;
    }
    s->body->setAngularVelocity(bullet::ToBt(w));
}

float PhysicsWorld::mass(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->desc.mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodySlot* s = impl_->get(id);
    if (!s) return;
    // Stored for static and kinematic bodies too, where it takes effect once the body becomes
    // dynamic.
    s->desc.mass = checkedAtLeast(mass, kMinMass, "mass");
    impl_->applyDesc(*s);
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s && s->desc.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodySlot* s = impl_->get(id);
    if (!s || s->desc.useGravity == on) return;
    s->desc.useGravity = on;
    impl_->applyDesc(*s);
}

bool PhysicsWorld::freezeRotation(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s && s->desc.freezeRotation;
}

void PhysicsWorld::SetFreezeRotation(BodyId id, bool on) {
    BodySlot* s = impl_->get(id);
    if (!s || s->desc.freezeRotation == on) return;
    // Must precede the flag, because from then on rotationOf returns this stored value instead of
    // asking Bullet.
    if (on) s->desc.rotation = rotation(id);  // the rotation it is frozen in
    s->desc.freezeRotation = on;
    impl_->applyDesc(*s);
}

float PhysicsWorld::drag(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->desc.drag : 0.0f;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodySlot* s = impl_->get(id);
    if (!s) return;
    s->desc.drag = checkedAtLeast(drag, 0.0f, "drag");
    // Drag affects nothing but the damping, so mass, flags and gravity need not be applied again.
    impl_->applyDamping(*s);
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->desc.angularDrag : 0.0f;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodySlot* s = impl_->get(id);
    if (!s) return;
    s->desc.angularDrag = checkedAtLeast(drag, 0.0f, "angular drag");
    impl_->applyDamping(*s);
}

float PhysicsWorld::friction(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->desc.friction : 0.0f;
}

void PhysicsWorld::SetFriction(BodyId id, float friction) {
    BodySlot* s = impl_->get(id);
    if (!s) return;
    s->desc.friction = checkedAtLeast(friction, 0.0f, "friction");
    s->body->setFriction(s->desc.friction);
}

// ---- contacts --------------------------------------------------------------------------------

const std::vector<ContactPair>& PhysicsWorld::contacts() const { return impl_->contacts; }
// Refers to the world's own list, which belongs to the latest step. Copy whatever must last
// longer, as PhysicsSystem::dispatchContacts does before it calls any component.
const std::vector<ContactPair>& PhysicsWorld::beganContacts() const { return impl_->began; }
const std::vector<ContactPair>& PhysicsWorld::endedContacts() const { return impl_->ended; }

}  // namespace engine
