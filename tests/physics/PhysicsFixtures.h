#pragma once
// Small scenes shared by the physics tests and benchmarks.

#include "platform/physics/PhysicsWorld.h"

namespace physicstest {

using engine::BodyDesc;
using engine::BodyId;
using engine::BodyType;
using engine::PhysicsWorld;
using engine::ShapeDesc;
using engine::Vector3;

inline BodyDesc Body(BodyType type, const ShapeDesc& shape, Vector3 position) {
    BodyDesc d;
    d.type = type;
    d.shape = shape;
    d.position = position;
    return d;
}
inline BodyDesc Static(const ShapeDesc& s, Vector3 p) { return Body(BodyType::Static, s, p); }
inline BodyDesc Kinematic(const ShapeDesc& s, Vector3 p) { return Body(BodyType::Kinematic, s, p); }
inline BodyDesc Dynamic(const ShapeDesc& s, Vector3 p) { return Body(BodyType::Dynamic, s, p); }
inline BodyDesc Trigger(const ShapeDesc& s, Vector3 p) {
    BodyDesc d = Static(s, p);
    d.isTrigger = true;
    return d;
}

// A wide ground box whose top face is y = 0.
inline BodyId AddGround(PhysicsWorld& w, int layer = 0) {
    BodyDesc d = Static(ShapeDesc::Box({50, 0.5f, 50}), {0, -0.5f, 0});
    d.layer = layer;
    return w.CreateBody(d);
}

// A fighting unit's body: a capsule (radius 0.4, height 1.8) whose origin is at its feet, with
// rotation frozen.
inline BodyDesc UnitDesc(Vector3 feet) {
    BodyDesc d = Dynamic(ShapeDesc::Capsule(0.4f, 1.8f, {0, 0.9f, 0}), feet);
    d.freezeRotation = true;
    return d;
}
inline BodyId AddUnit(PhysicsWorld& w, Vector3 feet) { return w.CreateBody(UnitDesc(feet)); }

}  // namespace physicstest
