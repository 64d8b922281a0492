#include <gtest/gtest.h>

#include "platform/anim/KeyframeCurve.h"

namespace engine {
namespace {

using KI = KeyInterpolation;

PositionCurve Curve1D(std::vector<std::pair<float, float>> keys, KI mode, float length, bool wrap) {
    std::vector<Vector3Key> k;
    for (auto [t, v] : keys) k.push_back({t, {v, 0, 0}, mode});
    return PositionCurve(k, length, wrap);
}

float At(const PositionCurve& c, float t) { return c.Evaluate(t).x; }
float Slope(const PositionCurve& c, float t, float h = 1e-3f) { return (At(c, t + h) - At(c, t - h)) / (2 * h); }

TEST(KeyframeCurve, EveryModePassesThroughItsKeys) {
    for (KI mode : {KI::Smooth, KI::Flat, KI::Linear, KI::Step}) {
        PositionCurve c = Curve1D({{0, 1}, {0.3f, 4}, {0.5f, -2}, {1, 3}}, mode, 1, false);
        EXPECT_FLOAT_EQ(At(c, 0), 1);
        EXPECT_FLOAT_EQ(At(c, 0.3f), 4);
        EXPECT_FLOAT_EQ(At(c, 0.5f), -2);
        EXPECT_FLOAT_EQ(At(c, 1), 3);
    }
}

TEST(KeyframeCurve, ModesShapeTheSegment) {
    // Midway between 0 and 10 over [0, 1], with a third key so the smooth tangent is not flat.
    struct Case {
        KI mode;
        float expected;
    } cases[] = {{KI::Linear, 5}, {KI::Step, 0}, {KI::Flat, 5}};
    for (const Case& c : cases) {
        PositionCurve curve = Curve1D({{0, 0}, {1, 10}, {2, 20}}, c.mode, 2, false);
        EXPECT_NEAR(At(curve, 0.5f), c.expected, 1e-4f) << int(c.mode);
    }
    // Linear keeps a constant speed, Flat eases: slow at the key, fast in the middle.
    PositionCurve linear = Curve1D({{0, 0}, {1, 10}}, KI::Linear, 1, false);
    PositionCurve flat = Curve1D({{0, 0}, {1, 10}}, KI::Flat, 1, false);
    EXPECT_NEAR(Slope(linear, 0.05f), 10, 1e-2f);
    EXPECT_LT(Slope(flat, 0.005f, 1e-4f), 0.5f);
    EXPECT_GT(Slope(flat, 0.5f), 10.0f);
}

TEST(KeyframeCurve, SmoothIsContinuousInSlopeThroughInteriorKeys) {
    PositionCurve c = Curve1D({{0, 0}, {0.2f, 3}, {0.7f, 1}, {1, 4}}, KI::Smooth, 1, false);
    for (float key : {0.2f, 0.7f}) {
        float left = (At(c, key) - At(c, key - 1e-4f)) / 1e-4f;
        float right = (At(c, key + 1e-4f) - At(c, key)) / 1e-4f;
        EXPECT_NEAR(left, right, 0.05f) << key;
    }
    // Non-wrapping ends are flat: the clip eases out of its first pose and into its last.
    EXPECT_NEAR((At(c, 1e-4f) - At(c, 0)) / 1e-4f, 0, 0.1f);
    EXPECT_NEAR((At(c, 1) - At(c, 1 - 1e-4f)) / 1e-4f, 0, 0.1f);
}

TEST(KeyframeCurve, ClampsOutsideItsKeysUnlessWrapping) {
    PositionCurve c = Curve1D({{0.2f, 1}, {0.8f, 2}}, KI::Smooth, 1, false);
    EXPECT_FLOAT_EQ(At(c, -5), 1);
    EXPECT_FLOAT_EQ(At(c, 0.1f), 1);
    EXPECT_FLOAT_EQ(At(c, 0.9f), 2);
    EXPECT_FLOAT_EQ(At(c, 7), 2);
    // Wrapping: the stretch from the last key round to the first joins them.
    PositionCurve w = Curve1D({{0.2f, 1}, {0.8f, 2}}, KI::Linear, 1, true);
    EXPECT_NEAR(At(w, 0.0f), 1.5f, 1e-5f);  // halfway from 0.8 to 1.2
    EXPECT_NEAR(At(w, 0.95f), 1.625f, 1e-5f);  // 0.15 of the 0.4 from 2 back to 1
    EXPECT_NEAR(At(w, 3.2f), 1, 1e-5f);
    EXPECT_NEAR(At(w, -0.8f), 1, 1e-5f);
}

TEST(KeyframeCurve, LoopWithRepeatedEndKeyIsSmoothAcrossTheLoopPoint) {
    PositionCurve c = Curve1D({{0, 0}, {0.25f, 1}, {0.5f, 0}, {0.75f, -1}, {1, 0}}, KI::Smooth, 1, true);
    // A sine-like loop: the slope at the loop point matches on both sides and is not flat.
    float before = (At(c, 1.0f) - At(c, 1.0f - 1e-3f)) / 1e-3f;
    float after = (At(c, 1e-3f) - At(c, 0)) / 1e-3f;
    EXPECT_NEAR(before, after, 0.05f);
    EXPECT_GT(after, 1.0f);
    EXPECT_NEAR(At(c, 1.25f), 1, 1e-5f);
}

TEST(KeyframeCurve, SingleKeyIsConstantAndEqualTimesTakeTheLaterKey) {
    PositionCurve one = Curve1D({{0.4f, 7}}, KI::Smooth, 1, true);
    EXPECT_FLOAT_EQ(At(one, 0), 7);
    EXPECT_FLOAT_EQ(At(one, 0.9f), 7);
    PositionCurve jump = Curve1D({{0, 0}, {0.5f, 1}, {0.5f, 5}, {1, 5}}, KI::Linear, 1, false);
    EXPECT_NEAR(At(jump, 0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(At(jump, 0.5f), 5, 1e-5f);
    EXPECT_NEAR(At(jump, 0.75f), 5, 1e-5f);
}

float YawDegrees(Quaternion q) {
    Vector3 f = q * Vector3::forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

TEST(RotationCurve, TakesTheShortWayRound) {
    // 170 to -170 degrees of yaw is 20 degrees through 180, not 340 back through 0.
    RotationCurve c({{0, Quaternion::Euler(0, 170, 0), KI::Linear}, {1, Quaternion::Euler(0, -170, 0), KI::Linear}}, 1, false);
    EXPECT_NEAR(std::fabs(YawDegrees(c.Evaluate(0.5f))), 180, 0.5f);
    EXPECT_NEAR(std::fabs(YawDegrees(c.Evaluate(0.25f))), 175, 0.5f);
}

TEST(RotationCurve, FullTurnLoopKeepsTurningTheSameWay) {
    // Keys a third of a turn apart; the last repeats the first after a whole turn.
    RotationCurve c({{0, Quaternion::Euler(0, 0, 0)},
                     {1, Quaternion::Euler(0, 120, 0)},
                     {2, Quaternion::Euler(0, 240, 0)},
                     {3, Quaternion::Euler(0, 360, 0)}},
                    3, true);
    float previous = 0;
    float turned = 0;
    for (int i = 1; i <= 600; ++i) {
        float yaw = YawDegrees(c.Evaluate(i * 0.01f));
        float step = Mathf::DeltaAngle(previous, yaw);
        EXPECT_GT(step, 0.0f) << "at " << i * 0.01f;
        EXPECT_LT(step, 5.0f) << "at " << i * 0.01f;
        turned += step;
        previous = yaw;
    }
    EXPECT_NEAR(turned, 720, 1.0f);
}

TEST(RotationCurve, ResultsAreUnitQuaternions) {
    RotationCurve c({{0, Quaternion::Euler(-80, 10, 0)}, {0.3f, Quaternion::Euler(20, 0, 30)}, {0.6f, Quaternion::Euler(0, 90, 0)}},
                    0.6f, false);
    for (float t = 0; t <= 0.6f; t += 0.01f) {
        Quaternion q = c.Evaluate(t);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
