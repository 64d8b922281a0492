#include "platform/render/SkyPalette.h"

#include <cmath>

namespace engine {
namespace {

SkyPalette BasePalette(SkyLook look) {
    SkyPalette p;
    switch (look) {
        case SkyLook::Day:
            p.zenith = {0.23f, 0.50f, 0.90f};
            p.horizon = {0.74f, 0.86f, 0.97f};
            p.ground = {0.52f, 0.58f, 0.64f};
            p.sun = {1.0f, 0.97f, 0.88f};
            p.cloud = {1.0f, 1.0f, 1.0f};
            p.clouds = 0.0f;
            break;
        case SkyLook::Clouds:
            p.zenith = {0.30f, 0.54f, 0.86f};
            p.horizon = {0.80f, 0.88f, 0.95f};
            p.ground = {0.55f, 0.60f, 0.65f};
            p.sun = {1.0f, 0.96f, 0.86f};
            p.cloud = {1.0f, 1.0f, 1.0f};
            p.clouds = 0.55f;
            break;
        case SkyLook::Sunset:
            p.zenith = {0.20f, 0.22f, 0.48f};
            p.horizon = {1.00f, 0.62f, 0.38f};
            p.ground = {0.42f, 0.30f, 0.32f};
            p.sun = {1.0f, 0.72f, 0.38f};
            p.cloud = {1.0f, 0.70f, 0.62f};
            p.sunSize = 0.9990f;
            p.sunGlow = 0.8f;
            p.clouds = 0.35f;
            break;
        case SkyLook::Night:
            p.zenith = {0.015f, 0.025f, 0.09f};
            p.horizon = {0.10f, 0.14f, 0.28f};
            p.ground = {0.05f, 0.06f, 0.10f};
            p.sun = {0.85f, 0.88f, 1.0f};
            p.cloud = {0.25f, 0.28f, 0.40f};
            p.sunSize = 2.0f;  // no sun disc at night: the moon shows instead
            p.sunGlow = 0.0f;
            p.clouds = 0.15f;
            p.stars = 1.0f;
            p.moon = 1.0f;
            break;
    }
    return p;
}

Color Scaled(Color c, Color tint, float exposure) {
    return {c.r * tint.r * exposure, c.g * tint.g * exposure, c.b * tint.b * exposure, 1.0f};
}

}  // namespace

SkyPalette PaletteFor(const SkySettings& sky) {
    SkyPalette p = BasePalette(sky.look);
    p.zenith = Scaled(p.zenith, sky.tint, sky.exposure);
    p.horizon = Scaled(p.horizon, sky.tint, sky.exposure);
    p.ground = Scaled(p.ground, sky.tint, sky.exposure);
    p.cloud = Scaled(p.cloud, sky.tint, sky.exposure);
    return p;
}

Color SkyGradient(const SkyPalette& p, Vector3 dir) {
    Vector3 d = dir.normalized();
    if (d.y >= 0.0f) {
        // A curved blend keeps a bright band near the horizon, as a real sky has.
        float t = std::pow(d.y, 0.5f);
        return Color::Lerp(p.horizon, p.zenith, t);
    }
    // Below the horizon the sky stays horizon-coloured for a few degrees, so the far edge of
    // a level's ground, already fogged to that colour, shows no seam.
    float t = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(0.02f, 0.4f, -d.y));
    return Color::Lerp(p.horizon, p.ground, t);
}

}  // namespace engine
