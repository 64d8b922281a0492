#pragma once
// The physics service of a World: owns the PhysicsWorld and keeps the scene's colliders and
// rigid bodies in it. At every fixed step, after FixedUpdate:
//   1. transforms moved by code (and scale changes) are pushed into the bodies; the bodies'
//      layers follow their objects' layer fields (queries see a change at once);
//   2. one simulation step of fixedDeltaTime;
//   3. the poses of the simulated bodies are written back to their transforms;
//   4. contacts that began are dispatched: OnCollisionEnter(Collision) / OnTriggerEnter(Collider)
//      to the enabled components of both objects (and of the rigid bodies' objects when those
//      are other objects), pair by pair in creation order, the first-made side first.
//
// Components reach it with world().GetSubsystem<PhysicsSystem>(); game code uses the Physics
// facade (Physics.h) for queries.

#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

class PhysicsSystem : public Subsystem {
public:
    static constexpr int kOrder = 100;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    PhysicsWorld& physics() { return physics_; }
    const PhysicsWorld& physics() const { return physics_; }

    void FixedStep(World& world) override;

    // The collider a body belongs to; null for a body without one.
    Collider* ColliderOf(BodyId body) const;

    // -- for the components --
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    // Pushes the rigid body's transform into its body now (MovePosition, MoveRotation).
    void MoveNow(Rigidbody& rb);

private:
    Rigidbody* findAttached(const Collider& c) const;
    Collider* primaryOf(const Rigidbody& rb) const;
    void buildBody(Collider& c, int role, Rigidbody* rb);
    void destroyBody(Collider& c);
    void regroup(Rigidbody& rb);
    void saveVelocity(Rigidbody& rb);
    void ensureOwnBody(Rigidbody& rb);
    void pushTransforms();
    void pullTransforms();
    void dispatchContacts();

    PhysicsWorld physics_;
    // In registration order, which makes every pass over them repeatable.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
};

}  // namespace engine
