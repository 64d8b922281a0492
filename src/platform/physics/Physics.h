#pragma once
// Queries and settings of a World's physics, for game code:
//
//   for (Collider* c : Physics::OverlapBox(world(), centre, halfExtents, Quaternion::identity(), mask))
//       ...
//
// Queries see every enabled collider on a layer in the mask, triggers included, each once, in
// the order the colliders were enabled (creation order for a loaded scene); the layer
// collision matrix does not filter them. They see bodies where the last fixed step left them
// (or where code last moved them through a Rigidbody or a collider setter). Returned pointers
// are valid for the current call only.

#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, if any
    Transform* transform = nullptr;  // the collider's object
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class Physics {
public:
    static constexpr float Infinity = Mathf::Infinity;
    static constexpr LayerMask AllLayers() { return LayerMask::Everything(); }
    // Every layer but "Ignore Raycast" (layer 2): the default of the ray casts.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }

    // A box of the given half extents and rotation.
    static std::vector<Collider*> OverlapBox(World& world, Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             LayerMask mask = AllLayers());
    static std::vector<Collider*> OverlapSphere(World& world, Vector3 center, float radius,
                                                LayerMask mask = AllLayers());
    // A capsule between the centres of its two end spheres.
    static std::vector<Collider*> OverlapCapsule(World& world, Vector3 point0, Vector3 point1, float radius,
                                                 LayerMask mask = AllLayers());
    static bool CheckBox(World& world, Vector3 center, Vector3 halfExtents,
                         Quaternion orientation = Quaternion::identity(), LayerMask mask = AllLayers());
    static bool CheckSphere(World& world, Vector3 center, float radius, LayerMask mask = AllLayers());
    static bool CheckCapsule(World& world, Vector3 point0, Vector3 point1, float radius, LayerMask mask = AllLayers());

    // The nearest collider along the ray within maxDistance; colliders that contain the origin
    // are not hit.
    static bool Raycast(World& world, Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        LayerMask mask = DefaultRaycastLayers());
    static bool Raycast(World& world, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers());
    // Every collider hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(World& world, Vector3 origin, Vector3 direction,
                                              float maxDistance = Infinity, LayerMask mask = DefaultRaycastLayers());

    static Vector3 gravity(World& world);
    static void SetGravity(World& world, Vector3 g);
    // Whether bodies on the two layers pass through each other; takes effect at once.
    static void IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(World& world, int layer1, int layer2);
};

}  // namespace engine
