/*
 * Keeps a component's motion settings in step with a body in the physics world. Each setter stores
 * its value in the component first, then forwards it if body() yields a body, so values set while
 * there is none are kept. Velocities are read from the live body when there is one, the other
 * settings from the members. OnEnable looks up the physics system and registers with it; until
 * then changes stay in the members.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

FB_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.property<Vector3>("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .property<Vector3>("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .property<float>("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .property<float>("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .property<bool>("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::SetFreezeRotation);
}

void Rigidbody::OnEnable() {
    system_ = world().GetSubsystem<PhysicsSystem>();
    if (system_) system_->Register(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Unregister(*this);
}

// Gives an empty id unless registered, and otherwise the first collider's body or, without a
// collider, the component's own. Callers test the id before touching system_, which may be null.
BodyId Rigidbody::body() const {
    if (!registered_) return {};
    return primary_ ? primary_->body_ : ownBody_;
}

Vector3 Rigidbody::velocity() const {
    BodyId b = body();
    return b ? system_->physics().linearVelocity(b) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (BodyId b = body()) system_->physics().SetLinearVelocity(b, v);
}

Vector3 Rigidbody::angularVelocity() const {
    BodyId b = body();
    return b ? system_->physics().angularVelocity(b) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (BodyId b = body()) system_->physics().SetAngularVelocity(b, w);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    if (BodyId b = body()) {
        system_->physics().SetMass(b, kg);
        // mass() returns the member, so without this read-back it could report a value the
        // simulation does not use. With no body, kg is kept as given.
        mass_ = system_->physics().mass(b);  // as corrected
    }
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (BodyId b = body()) system_->physics().SetUseGravity(b, on);
}

void Rigidbody::SetIsKinematic(bool on) {
    isKinematic_ = on;
    if (BodyId b = body()) system_->physics().SetType(b, on ? BodyType::Kinematic : BodyType::Dynamic);
}

void Rigidbody::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (BodyId b = body()) system_->physics().SetFreezeRotation(b, on);
}

void Rigidbody::SetDrag(float d) {
    drag_ = d;
    if (BodyId b = body()) system_->physics().SetDrag(b, d);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (BodyId b = body()) system_->physics().SetAngularDrag(b, d);
}

void Rigidbody::MovePosition(Vector3 position) {
    // MoveNow gets no pose, only this component, so the transform must hold the target before the
    // call.
    transform().SetPosition(position);
    if (registered_) system_->MoveNow(*this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    transform().SetRotation(rotation);
    if (registered_) system_->MoveNow(*this);
}

}  // namespace engine
