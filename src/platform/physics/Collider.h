#pragma once
// Base of the collider components: a shape on a game object that the physics world sees.
//
// A collider on an object with no Rigidbody (on itself or an ancestor) is static: it stays
// where its transform puts it and is moved only when code moves the object. Under a Rigidbody,
// the first collider on the rigid body's own object is the body the simulation moves; any other
// collider under it follows its own transform (as a kinematic shape) once per fixed step.
//
// Changes through the setters (and enabling, disabling, a layer change of the object) take
// effect at once; moves and scale changes of the transform at the next fixed step.

#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
    FB_COMPONENT(Collider, Component)
public:
    static void describe(TypeBuilder<Collider>& t);

    // A trigger reports OnTriggerEnter instead of colliding; switchable at any time.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Centre of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);

    // World-space axis-aligned bounds of the shape where the transform is now.
    Bounds bounds() const;
    // The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape in the body's frame (centre turned with the object but not scaled by it
    // again) for a world scale of the object.
    virtual ShapeDesc MakeShape(Vector3 lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this after a change of their size fields.
    void ShapeChanged();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    enum class Role { Static, Primary, Follower };

    bool isTrigger_ = false;
    Vector3 center_;

    // Kept by the PhysicsSystem while the collider is registered (active and enabled).
    PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
    BodyId body_;
    Role role_ = Role::Static;
    Rigidbody* attached_ = nullptr;
    // What the body was last given (or, for the simulated body, what the transform read after
    // the step wrote it), to tell when code has moved the object.
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_{1, 1, 1};
    const Transform* syncedParent_ = nullptr;
};

}  // namespace engine
