/*
 * Evaluates keyed values at a given time by finding the two keys around it and interpolating
 * between them. Construction sorts the keys into parallel arrays and works out a tangent for each,
 * so evaluation only reads stored data. The position and rotation wrappers flatten their keys into
 * floats for the shared curve and rebuild a typed value from what it writes.
 */
#include "platform/anim/KeyframeCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
constexpr float kSameTime = 1e-6f;
}

KeyframeCurve::KeyframeCurve(int components, std::vector<float> times, std::vector<float> values,
                             std::vector<KeyInterpolation> modes, float length, bool wrap, bool quaternion)
    : n_(components), length_(length), wrap_(wrap), quaternion_(quaternion) {
    assert(values.size() == times.size() * static_cast<size_t>(components));
    assert(modes.size() == times.size());
    std::vector<size_t> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    times_.reserve(times.size());
    values_.reserve(values.size());
    modes_.reserve(modes.size());
    for (size_t i : order) {
        times_.push_back(times[i]);
        modes_.push_back(modes[i]);
        for (int c = 0; c < n_; ++c) values_.push_back(values[i * n_ + c]);
    }
    // A wrapping curve needs a period to wrap over.
    if (wrap_ && !(length_ > 0)) wrap_ = false;
    ComputeTangents();
}

float KeyframeCurve::Aligned(int i, int ref, float* out) const {
    const float* v = &values_[i * n_];
    float sign = 1.0f;
    if (quaternion_) {
        const float* r = &values_[ref * n_];
        float dot = 0;
        for (int c = 0; c < n_; ++c) dot += v[c] * r[c];
        if (dot < 0) sign = -1.0f;
    }
    for (int c = 0; c < n_; ++c) out[c] = v[c] * sign;
    return sign;
}

void KeyframeCurve::ComputeTangents() {
    const int count = keyCount();
    tangents_.assign(values_.size(), 0.0f);
    if (count < 2) return;
    // In a wrapping curve a last key sitting on the loop point repeats the first; the period is
    // then spanned by the keys before it, and both ends see the same neighbours.
    const bool duplicateEnd = wrap_ && times_.front() <= kSameTime && times_.back() >= length_ - kSameTime;
    // With length 1 and keys at 0, 0.25, 0.75 and 1 the period is 3: the first key sees neighbours
    // at -0.25 and 0.25, and the last sees the same two keys at 0.75 and 1.25, so both work from
    // one span.
    const int period = duplicateEnd ? count - 1 : count;
    float prevValue[4], nextValue[4];
    for (int i = 0; i < count; ++i) {
        if (modes_[i] == KeyInterpolation::Flat) continue;
        int prev = i - 1, next = i + 1;
        float tPrev = 0, tNext = 0;
        // Two keys at 0 and at the loop point leave a period of 1, with no other key to take a
        // slope from, so they fall to the other branch and stay flat.
        if (wrap_ && period >= 2) {
            if (prev < 0) {
                prev = period - 1;
                tPrev = times_[prev] - length_;
            } else {
                tPrev = times_[prev];
            }
            if (next >= period) {
                next = next - period;
                tNext = times_[next] + length_;
            } else {
                tNext = times_[next];
            }
        } else {
            if (prev < 0 || next >= count) continue;  // flat ends
            tPrev = times_[prev];
            tNext = times_[next];
        }
        float span = tNext - tPrev;
        // Neighbours at practically the same time would divide by about zero; the tangent stays
        // zero.
        if (span <= kSameTime) continue;
        Aligned(prev, i, prevValue);
        Aligned(next, i, nextValue);
        for (int c = 0; c < n_; ++c) tangents_[i * n_ + c] = (nextValue[c] - prevValue[c]) / span;
    }
}

// The times are passed apart from the indices because across the loop point one of them is shifted
// by a period. The mode of the earlier key, a, decides the shape.
void KeyframeCurve::Segment(int a, int b, float ta, float tb, float t, float* out) const {
    const float* pa = &values_[a * n_];
    // Keys are chain-aligned, so only the segment across the loop point can need a flip of b
    // (and of its tangent).
    float alignedB[4];
    const float signB = Aligned(b, a, alignedB);
    const float* pb = alignedB;
    float dt = tb - ta;
    // Coincident keys: b wins, and the division below is avoided.
    if (dt <= kSameTime) {
        std::copy(pb, pb + n_, out);
        return;
    }
    float s = Mathf::Clamp01((t - ta) / dt);
    switch (modes_[a]) {
        case KeyInterpolation::Step:
            std::copy(pa, pa + n_, out);
            return;
        case KeyInterpolation::Linear:
            for (int c = 0; c < n_; ++c) out[c] = pa[c] + (pb[c] - pa[c]) * s;
            return;
        case KeyInterpolation::Smooth:
        case KeyInterpolation::Flat: break;
    }
    float s2 = s * s, s3 = s2 * s;
    // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per second while s runs
    // from 0 to 1, hence the factor dt below; signB turns b's tangent along with its value.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    const float* ma = &tangents_[a * n_];
    const float* mb = &tangents_[b * n_];
    for (int c = 0; c < n_; ++c)
        out[c] = h00 * pa[c] + h10 * dt * ma[c] + h01 * pb[c] + h11 * dt * mb[c] * signB;
}

void KeyframeCurve::Evaluate(float t, float* out) const {
    const int count = keyCount();
    if (count == 0) {
        std::fill(out, out + n_, 0.0f);
        return;
    }
    if (count == 1) {
        std::copy(values_.begin(), values_.begin() + n_, out);
        return;
    }
    if (wrap_) {
        // The loop point itself reads as the end of the curve, so a whole pass spans [0, length].
        if (t < 0 || t > length_) t = Mathf::Repeat(t, length_);
        // Before the first key or after the last one, the segment runs across the loop point.
        if (t < times_.front()) {
            // With length 1 and keys at 0.2 and 0.8, t = 0.1 lies between -0.2 and 0.2, so s =
            // 0.75; t = 0.9 takes the branch below, between 0.8 and 1.2, with s = 0.25.
            Segment(count - 1, 0, times_.back() - length_, times_.front(), t, out);
            return;
        }
        if (t > times_.back()) {
            Segment(count - 1, 0, times_.back(), times_.front() + length_, t, out);
            return;
        }
    } else {
        if (t <= times_.front()) {
            std::copy(values_.begin(), values_.begin() + n_, out);
            return;
        }
        if (t >= times_.back()) {
            std::copy(values_.end() - n_, values_.end(), out);
            return;
        }
    }
    // First key strictly after t; the segment is [b-1, b].
    int b = static_cast<int>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin());
    // In a wrapping curve t may equal the last key's time, where the search returns the end; the
    // clamp then keeps b on the last key.
    b = std::clamp(b, 1, count - 1);
    Segment(b - 1, b, times_[b - 1], times_[b], t, out);
}

PositionCurve::PositionCurve(std::vector<Vector3Key> keys, float length, bool wrap) {
    std::vector<float> times, values;
    std::vector<KeyInterpolation> modes;
    for (const Vector3Key& k : keys) {
        times.push_back(k.time);
        values.insert(values.end(), {k.value.x, k.value.y, k.value.z});
        modes.push_back(k.interpolation);
    }
    curve_ = KeyframeCurve(3, std::move(times), std::move(values), std::move(modes), length, wrap);
}

Vector3 PositionCurve::Evaluate(float t) const {
    float v[3];
    curve_.Evaluate(t, v);
    return {v[0], v[1], v[2]};
}

RotationCurve::RotationCurve(std::vector<RotationKey> keys, float length, bool wrap) {
    // The sign pass below compares each key with the one before it in time, so sorting cannot wait
    // for KeyframeCurve.
    std::stable_sort(keys.begin(), keys.end(), [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
    std::vector<float> times, values;
    std::vector<KeyInterpolation> modes;
    Quaternion previous = Quaternion::identity();
    for (size_t i = 0; i < keys.size(); ++i) {
        Quaternion q = keys[i].value.normalized();
        // Compares with the previous key as already flipped, so a flip carries on down the chain.
        if (i > 0 && Quaternion::Dot(q, previous) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
        previous = q;
        times.push_back(keys[i].time);
        values.insert(values.end(), {q.x, q.y, q.z, q.w});
        modes.push_back(keys[i].interpolation);
    }
    curve_ = KeyframeCurve(4, std::move(times), std::move(values), std::move(modes), length, wrap, true);
}

Quaternion RotationCurve::Evaluate(float t) const {
    float v[4];
    curve_.Evaluate(t, v);
    // Mixing components shortens a quaternion: halfway along a linear segment between rotations 90
    // degrees apart its length is about 0.92.
    return Quaternion{v[0], v[1], v[2], v[3]}.normalized();
}

}  // namespace engine
