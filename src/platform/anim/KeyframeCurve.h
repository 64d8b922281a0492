#pragma once
// Keyframed curves of bone positions and rotations.
//
// Between two keys the value follows a cubic Hermite segment whose tangents come from the
// neighbouring keys (Catmull-Rom), so motion flows through poses without kinks. A key can
// instead be Flat (zero tangent: the motion eases into and out of it, good for held extremes),
// start a Linear segment (constant speed, good for a snap into an impact) or a Step (holds its
// value until the next key). The ends of a non-wrapping curve are flat.
//
// A wrapping curve (a looping clip) is periodic over the clip length: the first and last keys
// take their tangents across the loop point, and a last key at the clip end is taken to repeat
// the first.

#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class KeyInterpolation : unsigned char { Smooth, Flat, Linear, Step };

struct Vector3Key {
    float time = 0;
    Vector3 value;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
};

struct RotationKey {
    float time = 0;
    Quaternion value;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
};

// Shared machinery over N float components. Keys are sorted by time on construction
// (equal times keep their order; the later one wins from that instant on).
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    // `quaternion`: values are unit quaternions, where q and -q are the same rotation; neighbours
    // are sign-aligned before they are combined.
    KeyframeCurve(int components, std::vector<float> times, std::vector<float> values,
                  std::vector<KeyInterpolation> modes, float length, bool wrap, bool quaternion = false);

    bool empty() const { return times_.empty(); }
    int keyCount() const { return static_cast<int>(times_.size()); }
    // Writes `components` floats for time t (clamped to the curve, or wrapped).
    void Evaluate(float t, float* out) const;

private:
    void ComputeTangents();
    void Segment(int a, int b, float ta, float tb, float t, float* out) const;
    // Key i's values, negated when they are a quaternion on the far side of key `ref`;
    // returns the sign applied.
    float Aligned(int i, int ref, float* out) const;

    int n_ = 0;  // components
    std::vector<float> times_;
    std::vector<float> values_;    // key-major
    std::vector<float> tangents_;  // per component per second
    std::vector<KeyInterpolation> modes_;
    float length_ = 0;
    bool wrap_ = false;
    bool quaternion_ = false;
};

class PositionCurve {
public:
    PositionCurve() = default;
    PositionCurve(std::vector<Vector3Key> keys, float length, bool wrap);
    bool empty() const { return curve_.empty(); }
    int keyCount() const { return curve_.keyCount(); }
    Vector3 Evaluate(float t) const;

private:
    KeyframeCurve curve_;
};

// Quaternion keys are made to lie in one hemisphere with their neighbours, so the curve always
// takes the short way round; results are normalised.
class RotationCurve {
public:
    RotationCurve() = default;
    RotationCurve(std::vector<RotationKey> keys, float length, bool wrap);
    bool empty() const { return curve_.empty(); }
    int keyCount() const { return curve_.keyCount(); }
    Quaternion Evaluate(float t) const;

private:
    KeyframeCurve curve_;
};

}  // namespace engine
