/*
 * Implements the vector, quaternion, colour, matrix and box arithmetic behind the engine's
 * transforms and cameras. Rotations are quaternions built from an axis, Euler angles or
 * directions; Rotate turns them into matrices, and TRS and LookAt build on that. Matrices are
 * column-major and multiply column vectors, so in a product the right-hand factor acts first, and
 * +Z is forward. Angles cross the interface in degrees and are radians inside. Degenerate input
 * such as a zero axis or a singular matrix mostly yields a neutral value instead of a division by
 * zero.
 */
#include "platform/core/Math.h"

#include <cstdlib>
#include <cctype>
#include <cstring>

namespace engine {

// Moves like a critically damped spring, carrying its speed between calls in velocity, so the
// caller must keep one variable per animated value. From 0 to 10 at rest, with smoothTime 0.5 and
// deltaTime 0.25: omega is 4, x is 1, exp is about 0.368, and the result is about 2.63 with
// velocity about 14.7.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Limiting the distance also pulls the working target closer, which is why the real one was
    // saved for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the target from either side; the value then lands exactly on
    // it and the speed drops to zero, so it cannot swing back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails and the division
    // below would be by zero. A negative maxDelta otherwise moves away from the target.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    // Going from the origin to (3, 4, 0) with maxDelta 2, the distance is 5 and the result is
    // (1.2, 1.6, 0).
    return current + d / dist * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN. The
    // angle is unsigned, from 0 to 180.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 times (2, 0, 0), which is (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// Each axis is damped on its own, so maxSpeed limits every component separately rather than the
// length of the motion.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion stores half the angle: 90 degrees about (0, 1, 0) gives (0, 0.707, 0, 0.707).
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The turn about z applies first, then x, then y. eulerAngles undoes exactly this order, so the
// two must change together.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Expects a unit quaternion: there is no division by the length, so any other would distort the
// vector as well as turn it.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // Also catches a zero up vector, whose cross product vanishes as well.
    if (r.sqrMagnitude() < 1e-10f) {
        // forward parallel to up: pick any perpendicular right axis
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
        // Still perpendicular to forward. For f = (0, 1, 0) the two products give (0, 0, 1) and
        // then (1, 0, 0), so looking straight up keeps the usual right axis.
        r = Vector3::Cross(f, r);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns: r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch first finds the component that is certain to be large and divides by four times
    // it, so s stays well away from zero. A half turn about y has the diagonal (-1, 1, -1) and
    // trace -1; the m11 branch then gets s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions leave no cross product to turn about, so any perpendicular axis serves;
    // the second choice is for a lying along the x axis.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which after normalising is the half-angle
    // quaternion. At 90 degrees both are 1 and become 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value is taken because q and -q are the same rotation, which keeps the result
    // within 0 to 180 degrees.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, which makes RotateTowards
    // finish on its target.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

// Takes unit quaternions and does not limit t, so values outside 0 to 1 carry on past either end.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosom = Dot(a, b);
    // Negating b leaves its rotation unchanged but puts it on the near side, so the blend takes
    // the shorter way round.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // Close to 1 the sine goes to zero, so nearly equal rotations are blended linearly. That
    // branch also takes a cosine rounded above 1, which acos could not.
    if (cosom < 0.9995f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quaternion{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}
        .normalized();
}

// Blends the components in a straight line and renormalises: cheaper than SlerpUnclamped, but the
// turning speed varies slightly along the way.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; a limit beyond the remaining angle is
    // capped at 1 and cannot overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With x within about 0.26 degrees of straight up or down, y and z turn about the same axis
    // and cannot be told apart. The whole turn goes to y and z becomes 0. Catching this here also
    // keeps asin within its domain.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    // Brings angles into 0 to 360, so -30 reads as 330. Values a hair below 360, such as a rounded
    // -0.00001, become 0 rather than a full turn.
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Accepts RRGGBB or RRGGBBAA with an optional leading '#'; null, another length or a non-hex digit
// gives black. "#FF8000" becomes (1, 0.502, 0) with alpha 1.
Color Color::FromHex(const char* hex) {
    if (!hex) return black();
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    if (n != 6 && n != 8) return black();
    // Checked up front because strtol would accept a sign or stop quietly at a bad digit.
    for (size_t i = 0; i < n; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return black();
    auto byte = [&](int i) {
        char buf[3] = {hex[i * 2], hex[i * 2 + 1], 0};
        return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.0f;
    };
    return {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 1.0f};
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    // Elements 12 to 14 are the top of the fourth column. The rest is left as constructed, so the
    // builders rely on a default matrix being the identity.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    q = q.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Equals Translate * Rotate * Scale without the two multiplications: scaling the rotation's
// columns applies the scale first. With no rotation, scale 2 and t = (1, 0, 0), the point (1, 0,
// 0) goes to (3, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// After the divide by w, depth runs from -1 at zNear to 1 at zFar. With planes at 1 and 3 the two
// depth terms are 2 and -3, so z = 1 gives -1 and z = 3 gives 3 / 3 = 1. The planes must differ
// and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // The identity's 1 in the last corner must go, or w would be z + 1.
    std::memset(r.m, 0, sizeof r.m);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Left-handed: +Z in view space is in front of the camera; clip w = +z.
    r.at(2, 2) = (zFar + zNear) / (zFar - zNear);
    r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r.at(3, 2) = 1.0f;
    return r;
}

// Maps the box linearly onto -1 to 1 on each axis: left 0 and right 10 give scale 0.2 and offset
// -1. Each pair of bounds must differ.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = 2.0f / (zFar - zNear);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Quaternion rot = Quaternion::LookRotation(target - eye, up);
    // World-to-view is the inverse of the camera's rigid transform.
    Matrix4x4 inv = Rotate(Quaternion::Inverse(rot));
    // The eye must end up at the origin, so its negated position is turned into view space too.
    // From (0, 0, -5) looking at the origin, t is (0, 0, 5): the target lies 5 in front.
    Vector3 t = Quaternion::Inverse(rot) * (-eye);
    inv.m[12] = t.x;
    inv.m[13] = t.y;
    inv.m[14] = t.z;
    return inv;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Column by column, a whole column of this matrix at a time (the storage is column-major,
    // so the compiler keeps the four rows in one vector register). Every element still adds
    // its four products in the order k = 0..3 from zero, so the result is the same to the bit.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        float s[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const float b = o.m[c * 4 + k];
            for (int rr = 0; rr < 4; ++rr) s[rr] += m[k * 4 + rr] * b;
        }
        for (int rr = 0; rr < 4; ++rr) r.m[c * 4 + rr] = s[rr];
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p, 1.0f};
    // Under a perspective matrix w is the view depth, so a point level with the eye has w = 0;
    // dividing by 1 then keeps the result finite.
    float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}

// Skips the bottom row and the divide, so it suits affine matrices such as those from TRS, not a
// perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column: directions and offsets are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = at(j, i);
    return r;
}

// Builds the matrix of cofactors, already transposed, and divides it by the determinant. It works
// for any invertible matrix, projections included.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first column times the first row of cofactors gives the determinant without further
    // products.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A near-singular matrix returns the default one, with no other sign of failure. The
    // determinant shrinks with the cube of a uniform scale, so a scale of 1e-7 (about 1e-21)
    // already lands here.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap only if their ranges meet on all three axes; merely touching faces count.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Rebuilds centre and half-size from the widened corners: a box at 0 with extents 1, grown to (3,
// 0, 0), spans -1 to 3 in x, so centre 1 and extent 2. A box of zero extents still holds its
// centre, so place that on the first point before growing.
void Bounds::Encapsulate(Vector3 p) {
    Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

}  // namespace engine
