/*
 * Answers spatial queries for game code by asking the world's PhysicsSystem and translating its
 * body ids into colliders. The overlap and ray queries collect raw results first, then drop bodies
 * that have no collider. The Check functions and both Raycast overloads are built on those lists,
 * so they follow the same filtering. No state is kept here, and a world without a PhysicsSystem
 * gives empty, false or zero answers.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {
namespace {

PhysicsSystem* physicsOf(World& world) { return world.GetSubsystem<PhysicsSystem>(); }

// Keeps the order of the body ids; the result may be shorter than the input, as ids without a
// collider are left out.
std::vector<Collider*> collidersOf(const PhysicsSystem& s, const std::vector<BodyId>& bodies) {
    std::vector<Collider*> out;
    out.reserve(bodies.size());
    for (BodyId b : bodies)
        if (Collider* c = s.ColliderOf(b)) out.push_back(c);
    return out;
}

// Collider, rigid body and transform are null together when the body has no collider; the rigid
// body is also null for a static collider. RaycastAll filters first, so its hits have a collider.
RaycastHit toHit(const PhysicsSystem& s, const RayHit& h) {
    RaycastHit r;
    r.collider = s.ColliderOf(h.body);
    r.rigidbody = r.collider ? r.collider->attachedRigidbody() : nullptr;
    r.transform = r.collider ? &r.collider->transform() : nullptr;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    return r;
}

}  // namespace

std::vector<Collider*> Physics::OverlapBox(World& world, Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           LayerMask mask) {
    PhysicsSystem* s = physicsOf(world);
    // No physics in this world reads the same as nothing found.
    if (!s) return {};
    std::vector<BodyId> bodies;
    s->physics().OverlapBox(center, halfExtents, orientation, mask, bodies);
    return collidersOf(*s, bodies);
}

std::vector<Collider*> Physics::OverlapSphere(World& world, Vector3 center, float radius, LayerMask mask) {
    PhysicsSystem* s = physicsOf(world);
    if (!s) return {};
    std::vector<BodyId> bodies;
    s->physics().OverlapSphere(center, radius, mask, bodies);
    return collidersOf(*s, bodies);
}

std::vector<Collider*> Physics::OverlapCapsule(World& world, Vector3 point0, Vector3 point1, float radius,
                                               LayerMask mask) {
    PhysicsSystem* s = physicsOf(world);
    if (!s) return {};
    std::vector<BodyId> bodies;
    s->physics().OverlapCapsule(point0, point1, radius, mask, bodies);
    return collidersOf(*s, bodies);
}

// The bool checks go through the lists: a collider-less rigid body's bare body must not count.
bool Physics::CheckBox(World& world, Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask) {
    return !OverlapBox(world, center, halfExtents, orientation, mask).empty();
}

// Builds the whole list just to test it for emptiness, so it costs as much as OverlapSphere.
bool Physics::CheckSphere(World& world, Vector3 center, float radius, LayerMask mask) {
    return !OverlapSphere(world, center, radius, mask).empty();
}

bool Physics::CheckCapsule(World& world, Vector3 point0, Vector3 point1, float radius, LayerMask mask) {
    return !OverlapCapsule(world, point0, point1, radius, mask).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, Vector3 origin, Vector3 direction, float maxDistance,
                                            LayerMask mask) {
    PhysicsSystem* s = physicsOf(world);
    if (!s) return {};
    std::vector<RayHit> hits;
    s->physics().RaycastAll(origin, direction, maxDistance, mask, hits);
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    // The filter runs before conversion, so a bare body in front of a collider cannot become the
    // first hit that Raycast picks.
    for (const RayHit& h : hits)
        if (s->ColliderOf(h.body)) out.push_back(toHit(*s, h));
    return out;
}

// Writes the hit only on success; on a miss the caller's value stays as it was. It collects all
// hits along the ray and takes the first, so it relies on the physics world listing the nearest
// one first.
bool Physics::Raycast(World& world, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask) {
    std::vector<RaycastHit> hits = RaycastAll(world, origin, direction, maxDistance, mask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// Runs the full query and discards the hit details, so it is no cheaper than the overload above.
bool Physics::Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    RaycastHit hit;
    return Raycast(world, origin, direction, hit, maxDistance, mask);
}

Vector3 Physics::gravity(World& world) {
    PhysicsSystem* s = world.GetSubsystem<PhysicsSystem>();
    // A zero vector can therefore mean either no gravity or no physics system.
    return s ? s->physics().gravity() : Vector3{};
}

void Physics::SetGravity(World& world, Vector3 g) {
    if (PhysicsSystem* s = world.GetSubsystem<PhysicsSystem>()) s->physics().SetGravity(g);
}

void Physics::IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore) {
    // The flag is inverted, because the layer matrix stores which pairs collide, not which are
    // ignored. Without a physics system the call is dropped, and the setting is not remembered for
    // later.
    if (PhysicsSystem* s = world.GetSubsystem<PhysicsSystem>()) s->physics().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(World& world, int layer1, int layer2) {
    PhysicsSystem* s = world.GetSubsystem<PhysicsSystem>();
    // Without a physics system the answer is false, meaning not ignored, even though nothing can
    // collide there.
    return s && !s->physics().GetLayerCollision(layer1, layer2);
}

}  // namespace engine
