// Shape geometry: definitions, world bounds, point distances and the Bullet shapes.

#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Distance between the centres of a capsule's end spheres (0 makes it a sphere).
float capsuleSegment(const ShapeDesc& s) { return std::max(0.0f, s.height - 2.0f * s.radius); }

Vector3 absV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Swaps a capsule's axis with Y (and back: the swap is its own inverse), so that the capsule
// arithmetic below only deals with capsules along Y.
Vector3 alongY(Vector3 p, int axis) {
    // The swap is a mirroring, not a rotation, but it keeps lengths and dot products, and a
    // capsule is symmetric about its axis. Distances and ray parameters therefore need no
    // conversion; only normals must be swapped back.
    if (axis == 0) return {p.y, p.x, p.z};
    if (axis == 2) return {p.x, p.z, p.y};
    return p;
}

Vector3 axisVector(int axis, float length) {
    Vector3 v;
    // An axis other than 0 or 2 counts as Y, as it does in alongY and MakeBulletShape.
    v[axis == 0 || axis == 2 ? axis : 1] = length;
    return v;
}

}  // namespace

ShapeDesc ShapeDesc::Box(Vector3 halfExtents, Vector3 center) {
    ShapeDesc s;
    s.kind = Kind::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
}

ShapeDesc ShapeDesc::Sphere(float radius, Vector3 center) {
    ShapeDesc s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

// `height` is the full height with both end caps: radius 0.5 and height 2 leave a segment of 1
// between the sphere centres. A height of at most twice the radius makes the shape a sphere.
ShapeDesc ShapeDesc::Capsule(float radius, float height, Vector3 center, int axis) {
    ShapeDesc s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    s.axis = axis;
    return s;
}

// The smallest axis-aligned box around the placed shape. `center` is an offset in the body's
// frame, so it turns with the body.
Bounds ShapeDesc::WorldBounds(Vector3 position, Quaternion rotation) const {
    Bounds b;
    b.center = position + rotation * center;
    switch (kind) {
        case Kind::Box: {
            // Half extents of a rotated box: each world axis gathers |R| times the local ones.
            Vector3 ax = absV(rotation * Vector3{halfExtents.x, 0, 0});
            Vector3 ay = absV(rotation * Vector3{0, halfExtents.y, 0});
            Vector3 az = absV(rotation * Vector3{0, 0, halfExtents.z});
            // Half extents (1, 1, 1) turned 45 degrees about Y give about (1.414, 1, 1.414).
            b.extents = ax + ay + az;
            break;
        }
        case Kind::Sphere:
            b.extents = {radius, radius, radius};
            break;
        case Kind::Capsule: {
            // Only the segment depends on the rotation; the end spheres add the radius on every
            // axis. With radius 0.5 and height 3, lying along world X, half is (1, 0, 0) and the
            // extents are (1.5, 0.5, 0.5).
            Vector3 half = absV(rotation * axisVector(axis, capsuleSegment(*this) * 0.5f));
            b.extents = half + Vector3{radius, radius, radius};
            break;
        }
    }
    return b;
}

// The result is centred on its own origin: s.center is not applied, so the caller has to place the
// shape by that offset.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeDesc::Kind::Box:
            return std::make_unique<btBoxShape>(bullet::ToBt(s.halfExtents));
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeDesc::Kind::Capsule: {
            // Bullet measures a capsule's height between the sphere centres, so it is given the
            // segment and not s.height.
            float segment = capsuleSegment(s);
            if (segment <= 0.0f) return std::make_unique<btSphereShape>(s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, segment);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, segment);
            return std::make_unique<btCapsuleShape>(s.radius, segment);
        }
    }
    return nullptr;
}

// Negative inside the shape, zero on its surface, positive outside. The point is moved into the
// shape's frame, which keeps distances as long as the rotation has unit length.
float SignedDistance(const ShapeDesc& s, Vector3 position, Quaternion rotation, Vector3 point) {
    Vector3 p = Quaternion::Inverse(rotation) * (point - (position + rotation * s.center));
    switch (s.kind) {
        case ShapeDesc::Kind::Box: {
            Vector3 q = absV(p) - s.halfExtents;
            Vector3 outside = Vector3::Max(q, Vector3::zero());
            // At most one of the two parts is nonzero. For half extents (1, 1, 1), the point (2,
            // 0, 0) gives outside 1 and inside 0; the point (0.5, 0, 0) gives outside 0 and inside
            // -0.5, the way to the nearest face.
            float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
            return outside.magnitude() + inside;
        }
        case ShapeDesc::Kind::Sphere:
            return p.magnitude() - s.radius;
        case ShapeDesc::Kind::Capsule: {
            float half = capsuleSegment(s) * 0.5f;
            Vector3 q = alongY(p, s.axis);
            // The nearest point of the segment; from there on the capsule is measured like a
            // sphere.
            Vector3 onAxis{0, Mathf::Clamp(q.y, -half, half), 0};
            return (q - onAxis).magnitude() - s.radius;
        }
    }
    return 0.0f;
}

// Entry of a ray into a sphere at the local origin; false when it starts inside or misses.
static bool raySphere(Vector3 o, Vector3 d, float r, float& t) {
    // Solves t * t + 2 * b * t + c = 0, which needs `d` to have unit length. From (0, 0, -5) along
    // +Z at radius 1: b = -5, c = 24, disc = 1, so t = 4.
    float b = Vector3::Dot(o, d);
    float c = Vector3::Dot(o, o) - r * r;
    if (c < 0.0f) return false;  // inside
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// `direction` must have unit length. `distance` and `normal` are written only on a hit, and the
// normal is in world space.
bool RayShape(const ShapeDesc& s, Vector3 position, Quaternion rotation, Vector3 origin, Vector3 direction,
              float maxDistance, float& distance, Vector3& normal) {
    // A ray that starts inside is no hit; one that starts exactly on the surface goes on to the
    // tests below.
    if (SignedDistance(s, position, rotation, origin) < 0.0f) return false;
    const Quaternion toLocal = Quaternion::Inverse(rotation);
    const Vector3 o0 = toLocal * (origin - (position + rotation * s.center));
    const Vector3 d0 = toLocal * direction;
    float t = Mathf::Infinity;
    Vector3 n;
    switch (s.kind) {
        case ShapeDesc::Kind::Box: {
            // Slabs: the ray is inside the box between the latest entry and the earliest exit.
            float enter = -Mathf::Infinity, exit = Mathf::Infinity;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                const float he = s.halfExtents[i];
                // Parallel to this pair of faces: the ray misses if it runs outside them, and
                // otherwise they set no limit. This also avoids dividing by zero.
                if (std::fabs(d0[i]) < 1e-12f) {
                    if (std::fabs(o0[i]) > he) return false;
                    continue;
                }
                float t1 = (-he - o0[i]) / d0[i], t2 = (he - o0[i]) / d0[i];
                if (t1 > t2) std::swap(t1, t2);
                // The last face pair to be entered gives the normal. On a tie, at an edge or
                // corner, the lower axis keeps it.
                if (t1 > enter) {
                    enter = t1;
                    axis = i;
                }
                exit = std::min(exit, t2);
            }
            // A negative entry means that the box lies behind the origin. From (-5, 0.5, 0) along
            // +X with half extents of 1, enter is 4 and exit is 6, so the hit is at 4 with normal
            // (-1, 0, 0).
            if (axis < 0 || enter > exit || enter < 0.0f) return false;
            t = enter;
            n[axis] = d0[axis] > 0.0f ? -1.0f : 1.0f;
            break;
        }
        case ShapeDesc::Kind::Sphere:
            if (!raySphere(o0, d0, s.radius, t)) return false;
            n = (o0 + d0 * t) / s.radius;
            break;
        case ShapeDesc::Kind::Capsule: {
            const float half = capsuleSegment(s) * 0.5f, r = s.radius;
            const Vector3 o = alongY(o0, s.axis), d = alongY(d0, s.axis);
            // The side: an infinite cylinder around Y, kept where it lies between the caps.
            const float a = d.x * d.x + d.z * d.z;
            // A ray along the axis cannot enter through the side, and `a` would be a zero divisor.
            if (a > 1e-12f) {
                const float b = o.x * d.x + o.z * d.z;
                const float c = o.x * o.x + o.z * o.z - r * r;
                const float disc = b * b - a * c;
                // Inside the cylinder's radius (c < 0) the ray can only enter through a cap.
                if (c >= 0.0f && disc >= 0.0f) {
                    float tc = (-b - std::sqrt(disc)) / a;
                    Vector3 p = o + d * tc;
                    // An entry beyond the segment's ends is not on the capsule's side; the end
                    // spheres below decide there.
                    if (tc >= 0.0f && std::fabs(p.y) <= half && tc <= t) {
                        t = tc;
                        n = Vector3{p.x, 0, p.z} / r;
                    }
                }
            }
            // Whole spheres can be tested although half of each lies within the capsule: a ray
            // from outside meets the side or the other cap before such an inner half, and the
            // smaller t wins.
            for (float cap : {-half, half}) {
                float ts;
                Vector3 oc = o - Vector3{0, cap, 0};
                if (raySphere(oc, d, r, ts) && ts < t) {
                    t = ts;
                    n = (oc + d * ts) / r;
                }
            }
            if (!(t < Mathf::Infinity)) return false;
            n = alongY(n, s.axis);
            break;
        }
    }
    if (t > maxDistance) return false;
    distance = t;
    normal = (rotation * n).normalized();
    return true;
}

}  // namespace engine
