#pragma once
// Puts a game object under the simulation. Its body is the object's first collider (see
// Collider.h); a rigid body without any collider still moves (gravity, velocity) but touches
// nothing.
//
// Motion is written as velocities: a velocity set in FixedUpdate is the one the step that
// follows uses. After every step the body's pose is written back to the transform; a transform
// moved by code teleports the body at the next step (a kinematic body is moved there instead,
// pushing what lies in its way). Every setter takes effect at once.

#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;

class Rigidbody : public Component {
    FB_COMPONENT(Rigidbody, Component)
public:
    static void describe(TypeBuilder<Rigidbody>& t);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    float mass() const { return mass_; }
    void SetMass(float kg);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    // Moved only by code (transform or MovePosition); pushes dynamic bodies, is not pushed.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // No rotation on any axis from contacts or angular velocity, as fighting units need.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    // Each step the velocity is divided by (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);

    // Moves the object and its body at once: a kinematic body travels there during the next
    // step, a dynamic one is teleported.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    BodyId body() const;

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    // The velocities while there is no body (inactive, or between body rebuilds).
    Vector3 velocity_;
    Vector3 angularVelocity_;

    // Kept by the PhysicsSystem while registered.
    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    Collider* primary_ = nullptr;  // the collider that is the body
    BodyId ownBody_;               // the body when there is no collider
    Vector3 velocityBeforeStep_;
    // The pose the body reported after the last step (only moves of the body are written back).
    Vector3 pulledPosition_;
    Quaternion pulledRotation_;
    Vector3 syncedPosition_;  // for the collider-less body, as Collider's
    Quaternion syncedRotation_;
};

}  // namespace engine
