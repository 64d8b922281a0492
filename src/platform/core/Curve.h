#pragma once
// Curves of keyed floats and colour gradients, as data files describe easing, pulses and colour
// ramps. Both are records, so they can be fields of components:
//   "curve":    {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 2}]}
//   "gradient": {"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#FFFF00", "time": 1}],
//                "alphaKeys": [{"alpha": 1, "time": 0}]}

#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Reflect.h"

namespace engine {

struct Keyframe {
    FB_RECORD(Keyframe)
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    static void describe(TypeBuilder<Keyframe>& t);
};

// Hermite interpolation between keys sorted by time; before the first key and after the last
// the end values hold. An empty curve evaluates to 0.
struct AnimationCurve {
    FB_RECORD(AnimationCurve)
    std::vector<Keyframe> keys;

    float Evaluate(float time) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    static void describe(TypeBuilder<AnimationCurve>& t);
};

struct GradientColorKey {
    FB_RECORD(GradientColorKey)
    Color color = Color::white();
    float time = 0;
    static void describe(TypeBuilder<GradientColorKey>& t);
};

struct GradientAlphaKey {
    FB_RECORD(GradientAlphaKey)
    float alpha = 1;
    float time = 0;
    static void describe(TypeBuilder<GradientAlphaKey>& t);
};

enum class GradientMode { Blend, Fixed };

// Colour and alpha keys evaluated separately; Blend interpolates linearly, Fixed steps to the
// key at or after the time. No colour keys gives white, no alpha keys gives opaque.
struct Gradient {
    FB_RECORD(Gradient)
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    Color Evaluate(float time) const;
    static void describe(TypeBuilder<Gradient>& t);
};

}  // namespace engine

FB_ENUM_NAMES(engine::GradientMode, {"Blend", 0}, {"Fixed", 1})
