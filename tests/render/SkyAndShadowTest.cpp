/*
 * Checks the maths behind two parts of the picture without opening a window: the colours of the
 * sky and the matrix that fits a shadow map to the view. The sky test compares SkyGradient in
 * chosen directions with the palette it was given. The shadow tests build a CameraView, pass it to
 * FitShadow and look at where world points land in the shadow texture.
 */
#include <gtest/gtest.h>

#include "platform/render/ShadowFit.h"
#include "platform/render/SkyPalette.h"

namespace engine {
namespace {

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4);
    EXPECT_NEAR(a.g, b.g, 1e-4);
    EXPECT_NEAR(a.b, b.b, 1e-4);
}

TEST(SkyPalette, GradientRunsFromHorizonToZenithAndTintMultiplies) {
    for (SkyLook look : {SkyLook::Day, SkyLook::Clouds, SkyLook::Sunset, SkyLook::Night}) {
        SkySettings s;
        s.look = look;
        SkyPalette p = PaletteFor(s);
        ExpectColor(SkyGradient(p, {0, 1, 0}), p.zenith);
        ExpectColor(SkyGradient(p, {1, 0, 0}), p.horizon);
        ExpectColor(SkyGradient(p, {0, -1, 0}), p.ground);
        // Just below the horizon there is no seam.
        ExpectColor(SkyGradient(p, Vector3{1, -0.01f, 0}.normalized()), p.horizon);
        s.tint = {0.5f, 1, 1, 1};
        s.exposure = 2;
        SkyPalette t = PaletteFor(s);
        // Tint and exposure multiply together: red gets 0.5 * 2 = 1 and stays as it was, while
        // green gets 1 * 2 and doubles.
        EXPECT_NEAR(t.zenith.r, p.zenith.r, 1e-5);
        EXPECT_NEAR(t.zenith.g, p.zenith.g * 2, 1e-5);
    }
    SkySettings night;
    night.look = SkyLook::Night;
    SkySettings day;
    EXPECT_GT(PaletteFor(night).stars, 0);
    EXPECT_EQ(PaletteFor(day).stars, 0);
    EXPECT_LT(PaletteFor(night).zenith.b, PaletteFor(day).zenith.b);
}

// The far plane at 500 lies well beyond the shadow distance of 30 used below, so the distance and
// not the frustum limits the fit.
CameraView LookingAt(Vector3 eye, Vector3 target) {
    CameraView v;
    v.view = Matrix4x4::LookAt(eye, target, Vector3::up());
    v.projection = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 500);
    v.position = eye;
    v.forward = (target - eye).normalized();
    return v;
}

TEST(ShadowFit, CoversWhatTheCameraSeesWithinTheShadowDistance) {
    DirectionalLight light;
    light.direction = {0.4f, -0.8f, 0.3f};
    light.shadowDistance = 30;
    CameraView cam = LookingAt({0, 5, -10}, {0, 0, 5});
    ShadowFit fit = FitShadow(cam, light, 2048);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 15}, Vector3{-8, 0, 5}, Vector3{0, 3, -5}}) {
        // The texture matrix maps the covered volume to 0..1 on all three axes, depth included; a
        // point outside that range would have no place in the map.
        Vector3 t = fit.textureMatrix.MultiplyPoint(p);
        EXPECT_GT(t.x, 0);
        EXPECT_LT(t.x, 1);
        EXPECT_GT(t.y, 0);
        EXPECT_LT(t.y, 1);
        EXPECT_GT(t.z, 0);
        EXPECT_LT(t.z, 1);
    }
    // Nearer the light means smaller depth: a point lifted towards the light compares closer.
    Vector3 ground = fit.textureMatrix.MultiplyPoint({0, 0, 5});
    // The direction is the way the light travels, so subtracting it moves the point back towards
    // the source.
    Vector3 above = fit.textureMatrix.MultiplyPoint(Vector3{0, 0, 5} - light.direction.normalized() * 2.0f);
    EXPECT_LT(above.z, ground.z);
    // The map spans 2 * radius world units, shared out over its 2048 texels.
    EXPECT_NEAR(fit.worldPerTexel, 2 * fit.radius / 2048, 1e-6);
}

TEST(ShadowFit, SmallCameraMovesKeepTexelsInPlace) {
    DirectionalLight light;
    CameraView a = LookingAt({0, 5, -10}, {0, 0, 5});
    CameraView b = LookingAt({0.013f, 5, -10}, {0.013f, 0, 5});
    ShadowFit fa = FitShadow(a, light, 1024), fb = FitShadow(b, light, 1024);
    // A fixed world point lands on the same sub-texel position, or one a whole texel away.
    Vector3 pa = fa.textureMatrix.MultiplyPoint({1, 0, 2}), pb = fb.textureMatrix.MultiplyPoint({1, 0, 2});
    // Multiplying by the map size turns the difference into texels, which must come out as a whole
    // number. Fractions would make shadow edges shimmer as the camera moves.
    for (float d : {(pa.x - pb.x) * 1024, (pa.y - pb.y) * 1024}) EXPECT_NEAR(d, std::round(d), 1e-2);
}

}  // namespace
}  // namespace engine
