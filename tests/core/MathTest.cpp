/*
 * Pins down the conventions of the math, random, layer and curve helpers with small worked values:
 * rounding, rotation direction and order, clip depth, range ends and what empty input gives. The
 * cases are independent, except that Random has one shared state, which its test seeds itself.
 * Results that pass through trigonometry or matrix products are compared with a tolerance by
 * expectNear or EXPECT_NEAR, simple arithmetic with the tighter float comparison.
 */
#include <gtest/gtest.h>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace engine;

namespace {

// Compares component by component, so eps bounds the error on each axis and not the distance.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, ScalarHelpers) {
    struct Case {
        float v, expected;
    };
    // Halves round to the even neighbour.
    for (Case c : {Case{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}})
        EXPECT_EQ(Mathf::RoundToInt(c.v), static_cast<int>(c.expected)) << c.v;
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 1), 0.5f);
    // Past the length the value runs back: 1.5 is 0.5 beyond 1 and gives 1 - 0.5. At 2 a full
    // round trip ends at 0.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 1), 0.0f);
    // Lerp holds the factor at 1, so 1.5 gives the end value; the unclamped form carries on to 15.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would pass the target, so the result stops at 10.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // Zero counts as positive.
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1);
    // The short way round: 10 - 350 is -340, which is 20 after adding a full turn.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3);
}

TEST(Math, RotationsAreLeftHandedYUp) {
    // +90 about Y turns forward (+Z) into right (+X).
    expectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // +90 about X turns forward into down.
    expectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Euler applies z, then x, then y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // Products act from right to left, so the Z rotation written last is applied first.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    expectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
    expectNear(q.eulerAngles(), {30, 40, 50}, 1e-3f);
    // A half turn about Y can also be written as (180, 0, 180); the form with zero X and Z is the
    // one expected.
    expectNear(Quaternion::Euler(0, 180, 0).eulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST(Math, LookRotationAndRotateTowards) {
    // Includes straight back, a half turn, and straight up, which is parallel to the usual up
    // vector and leaves no sideways axis from a cross product.
    for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 1, 1}, Vector3{0, 1, 0}}) {
        Quaternion q = Quaternion::LookRotation(dir);
        expectNear(q * Vector3::forward(), dir.normalized());
    }
    // A zero vector has no direction, so the result is no rotation and not NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-2);
    // 200 is more than the 90 degrees between the two, so the step ends on the target without
    // overshooting.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 200), to), 0, 1e-2);
    // The distance is 5, so a step of 2.5 goes half way.
    expectNear(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0});
}

TEST(Math, MatricesInvertAndProject) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    expectNear((m.inverse() * m).MultiplyPoint({4, 5, 6}), {4, 5, 6});
    // The origin lies 5 ahead of the eye and comes out at z = +5, so view space looks along +Z.
    expectNear(Matrix4x4::LookAt({0, 0, -5}, {0, 0, 0}, Vector3::up()).MultiplyPoint({0, 0, 0}), {0, 0, 5});
    // A point in front of the camera lands inside the clip volume.
    Vector3 clip = Matrix4x4::Perspective(60, 16.0f / 9, 0.1f, 100).MultiplyPoint({0, 0, 10});
    EXPECT_GT(clip.z, -1);
    EXPECT_LT(clip.z, 1);
}

TEST(Randomness, RangesAndRepeatability) {
    Random::InitState(42);
    std::vector<int> a;
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);  // max excluded
        sawMin |= v == 3;
        a.push_back(v);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // The same seed must replay the same integers, whatever was drawn in between.
    Random::InitState(42);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(Random::Range(3, 6), a[static_cast<size_t>(i)]);
}

TEST(Layers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Environment"), 10);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // The unknown name adds nothing to the mask. Its index of -1 could not be used as a shift, and
    // the check on layer 0 shows it is not taken for Default.
    LayerMask m = LayerMask::GetMask({"Enemy", "DestroyableObject", "Nope"});
    EXPECT_TRUE(m.Contains(Layers::NameToLayer("Enemy")));
    EXPECT_FALSE(m.Contains(0));
    EXPECT_EQ(Layers::LayerToName(9), "Enemy");
}

}  // namespace

#include "platform/core/Curve.h"

namespace {

TEST(Curves, HermiteKeysAndEnds) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(1), 2);
    // Before the first key and after the last the end values hold, with no extrapolation along the
    // slope of 2.
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 4);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat ends the cubic gives 3t² - 2t³, which is 0.028 at 0.1.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.3f), 0);
}

TEST(Curves, GradientBlendsColourAndAlphaApart) {
    Gradient g;
    g.colorKeys = {{Color::red(), 0}, {Color::blue(), 1}};
    // Each key is a value and then its time: alpha falls from 1 to 0 by 0.5, half way through the
    // colour blend. At 0.25 it is therefore 0.5, though the colour is just a quarter of the way.
    g.alphaKeys = {{1, 0}, {0, 0.5f}};
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
    g.mode = GradientMode::Fixed;
    // Without blending, a time between two keys takes the colour of the later one, here blue.
    EXPECT_EQ(g.Evaluate(0.2f).b, 1);
    EXPECT_EQ(Gradient{}.Evaluate(0.7f), Color::white());
}

}  // namespace
