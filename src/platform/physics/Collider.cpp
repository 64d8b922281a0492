/*
 * Ties a collider's lifetime to the physics system and forwards property changes to its body.
 * OnEnable registers it and OnDisable unregisters it; in between, the setters reach the live body,
 * and outside that they only store the value.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

FB_REGISTER_COMPONENT(Collider)

void Collider::describe(TypeBuilder<Collider>& t) {
    t.property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .property<Vector3>("center", &Collider::center, &Collider::SetCenter);
}

void Collider::OnEnable() {
    system_ = world().GetSubsystem<PhysicsSystem>();
    if (system_) system_->Register(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Collider::SetIsTrigger(bool on) {
    isTrigger_ = on;
    if (registered_) system_->physics().SetTrigger(body_, on);
}

void Collider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!registered_) return;
    // Records the scale the body's shape is built with, so the two must be updated together.
    syncedScale_ = transform().lossyScale();
    system_->physics().SetShape(body_, MakeShape(syncedScale_));
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    // Computed from the transform rather than the body, so it also works while unregistered.
    return MakeShape(t.lossyScale()).WorldBounds(t.position(), t.rotation());
}

Rigidbody* Collider::attachedRigidbody() const {
    if (registered_) return attached_;
    // The cached pointer counts only while registered; otherwise the hierarchy is searched on each
    // call.
    return GetComponentInParent<Rigidbody>();
}

}  // namespace engine
