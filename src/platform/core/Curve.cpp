/*
 * Evaluates keyed float curves and colour gradients, and describes their records field by field
 * for reflection. A curve searches its keys as they stand and blends two neighbours with a cubic,
 * while a gradient sorts a copy of its keys and runs the same sampling once for each of its four
 * channels. The curve factories only choose keys and tangents; the shape comes from Evaluate.
 */
#include "platform/core/Curve.h"

#include <algorithm>

namespace engine {

FB_REGISTER_RECORD(Keyframe)
FB_REGISTER_RECORD(AnimationCurve)
FB_REGISTER_RECORD(GradientColorKey)
FB_REGISTER_RECORD(GradientAlphaKey)
FB_REGISTER_RECORD(Gradient)

void Keyframe::describe(TypeBuilder<Keyframe>& t) {
    t.field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::describe(TypeBuilder<AnimationCurve>& t) { t.field("keys", &AnimationCurve::keys); }

void GradientColorKey::describe(TypeBuilder<GradientColorKey>& t) {
    t.field("color", &GradientColorKey::color).field("time", &GradientColorKey::time);
}

void GradientAlphaKey::describe(TypeBuilder<GradientAlphaKey>& t) {
    t.field("alpha", &GradientAlphaKey::alpha).field("time", &GradientAlphaKey::time);
}

void Gradient::describe(TypeBuilder<Gradient>& t) {
    t.field("colorKeys", &Gradient::colorKeys).field("alphaKeys", &Gradient::alphaKeys).field("mode", &Gradient::mode);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time. With sorted keys and a time strictly between the
    // ends, that key exists and has a predecessor. Where keys share a time, the last of them
    // becomes the left key, so the curve jumps there.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are scaled by the span to match s, which runs
    // from 0 to 1. For EaseInOut(0, 0, 2, 10) at 0.5, s is 0.25 and h01 is 0.15625, giving 1.5625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Tangents equal to the slope make the cubic a straight line: Linear(0, 0, 2, 10) has slope 5
    // and gives 2.5 at 0.5. Equal times use 0 to avoid dividing by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    AnimationCurve c;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve c;
    c.keys = {{t0, value, 0, 0}, {t1, value, 0, 0}};
    return c;
}

namespace {
template <class Key, class Get>
float sample(const std::vector<Key>& keys, float time, GradientMode mode, float none, Get get) {
    if (keys.empty()) return none;
    // Sorting a copy accepts keys in whatever order and leaves the gradient unchanged. The stable
    // sort keeps keys of equal time in list order.
    std::vector<Key> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (time <= sorted.front().time) return get(sorted.front());
    if (time >= sorted.back().time) return get(sorted.back());
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (time <= sorted[i].time) {
            if (mode == GradientMode::Fixed) return get(sorted[i]);
            float span = sorted[i].time - sorted[i - 1].time;
            // Between keys at 0.2 and 0.6, a time of 0.3 gives s = 0.25.
            float s = span > 0 ? (time - sorted[i - 1].time) / span : 1;
            return Mathf::LerpUnclamped(get(sorted[i - 1]), get(sorted[i]), s);
        }
    }
    // A NaN time fails each comparison above and ends here with the last key.
    return get(sorted.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    Color c;
    c.r = sample(colorKeys, time, mode, 1.0f, [](const GradientColorKey& k) { return k.color.r; });
    c.g = sample(colorKeys, time, mode, 1.0f, [](const GradientColorKey& k) { return k.color.g; });
    c.b = sample(colorKeys, time, mode, 1.0f, [](const GradientColorKey& k) { return k.color.b; });
    c.a = sample(alphaKeys, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
