// Exact overlap tests between the three kinds of shape, for the queries: separating axes for
// two boxes, closest points for everything round.

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Most query boxes and many bodies are unrotated; skipping the rotation for them halves the cost
// of a query.
Vector3 turn(Quaternion q, Vector3 v) { return q == Quaternion::identity() ? v : q * v; }

float capsuleHalfSegment(const ShapeDesc& s) { return std::max(0.0f, s.height - 2.0f * s.radius) * 0.5f; }

Vector3 axisOf(int axis) {
    if (axis == 0) return Vector3::right();
    if (axis == 2) return Vector3::forward();
    return Vector3::up();
}

// Squared distance between segments p0-p1 and q0-q1 (closest points of two segments, with the
// degenerate cases of zero-length segments).
float segmentSegmentDist2(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return Vector3::Dot(r, r);
    if (a <= kTiny) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kTiny ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return (p0 + d1 * s - (q0 + d2 * t)).sqrMagnitude();
}

// Squared distance from a point (in the box's frame) to a box centred at the origin.
float pointBoxDist2(Vector3 p, Vector3 he) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(p[i]) - he[i];
        if (excess > 0) d2 += excess * excess;
    }
    return d2;
}

float segmentBoxDist2(const PlacedShape& box, Vector3 p0, Vector3 p1) {
    const Quaternion toLocal = Quaternion::Inverse(box.rotation);
    float t;
    return SegmentBoxClosest(turn(toLocal, p0 - box.center), turn(toLocal, p1 - p0), box.halfExtents, t);
}

// Separating-axis test of two boxes: the face normals of each and the nine edge cross products.
// They overlap (within `tol`) unless one axis separates their projections by more than it.
bool boxesOverlap(const PlacedShape& A, const PlacedShape& B, float tol) {
    Vector3 a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        Vector3 unit;
        unit[i] = 1;
        a[i] = turn(A.rotation, unit);
        b[i] = turn(B.rotation, unit);
    }
    const Vector3 ea = A.halfExtents, eb = B.halfExtents;
    const Vector3 d = B.center - A.center;
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a[i], b[j]);
            // Near-parallel edges give near-zero cross axes; the epsilon keeps them harmless.
            absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    float t[3] = {Vector3::Dot(d, a[0]), Vector3::Dot(d, a[1]), Vector3::Dot(d, a[2])};
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb + tol) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j], rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb + tol) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis a[i] x b[j]; its length scales every term, tolerance included.
            const float length = Vector3::Cross(a[i], b[j]).magnitude();
            if (length < 1e-5f) continue;  // parallel edges: covered by the face axes
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb + tol * length) return false;
        }
    }
    return true;
}

}  // namespace

// Along the segment, p(t) = a + t d, the squared distance to the box is a sum over the axes of
// max(0, |p_i(t)| - h_i)^2: a quadratic between the (at most six) parameters where some |p_i|
// crosses h_i, and convex. So the minimum is at an end or at the vertex of one of those pieces,
// found exactly.
float SegmentBoxClosest(Vector3 a, Vector3 d, Vector3 h, float& tBest) {
    auto at = [&](float t) { return pointBoxDist2(a + d * t, h); };
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float side : {-h[i], h[i]}) {
            float t = (side - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    float f0 = at(0.0f), f1 = at(1.0f);
    float best = f0 <= f1 ? f0 : f1;
    tBest = f0 <= f1 ? 0.0f : 1.0f;
    for (int k = 0; k + 1 < n && best > 0.0f; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1];
        if (hi <= lo) continue;
        // On this piece each axis is inside (no term) or past one face: (a_i + t d_i -+ h_i)^2.
        const float mid = 0.5f * (lo + hi);
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + d[i] * mid;
            if (std::fabs(x) <= h[i]) continue;
            const float off = a[i] - (x > 0 ? h[i] : -h[i]);
            A += d[i] * d[i];
            B += 2.0f * d[i] * off;
        }
        const float t = A > 0.0f ? Mathf::Clamp(-B / (2.0f * A), lo, hi) : mid;
        const float f = at(t);
        if (f < best) {
            best = f;
            tBest = t;
        }
    }
    return best;
}

PlacedShape PlacedShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    PlacedShape p;
    p.box = true;
    p.center = center;
    p.halfExtents = halfExtents;
    p.rotation = rotation;
    return p;
}

PlacedShape PlacedShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    PlacedShape p;
    p.p0 = p0;
    p.p1 = p1;
    p.radius = radius;
    return p;
}

PlacedShape PlacedShape::Of(const ShapeDesc& s, Vector3 position, Quaternion rotation) {
    const Vector3 c = position + turn(rotation, s.center);
    switch (s.kind) {
        case ShapeDesc::Kind::Box:
            return Box(c, s.halfExtents, rotation);
        case ShapeDesc::Kind::Sphere:
            return Capsule(c, c, s.radius);
        case ShapeDesc::Kind::Capsule: {
            Vector3 half = turn(rotation, axisOf(s.axis) * capsuleHalfSegment(s));
            return Capsule(c - half, c + half, s.radius);
        }
    }
    return {};
}

bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b, float tol) {
    if (a.box && b.box) return boxesOverlap(a, b, tol);
    if (a.box || b.box) {
        const PlacedShape& box = a.box ? a : b;
        const PlacedShape& round = a.box ? b : a;
        const float reach = round.radius + tol;
        return segmentBoxDist2(box, round.p0, round.p1) <= reach * reach;
    }
    const float reach = a.radius + b.radius + tol;
    return segmentSegmentDist2(a.p0, a.p1, b.p0, b.p1) <= reach * reach;
}

}  // namespace engine
