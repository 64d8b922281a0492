#pragma once
// The colours of each procedural sky look. Kept on the CPU so fog can take the exact horizon
// colour the sky shader draws, and so tests can predict what the sky shows.

#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace engine {

struct SkyPalette {
    Color zenith;      // straight up
    Color horizon;     // at eye level; also the fog colour
    Color ground;      // below the horizon
    Color sun;         // sun disc and glow
    Color cloud;       // lit side of clouds
    float sunSize = 0.9995f;  // cosine of the disc's angular radius
    float sunGlow = 0.35f;    // strength of the halo around the sun
    float clouds = 0.0f;      // cover 0..1
    float stars = 0.0f;       // 0..1
    float moon = 0.0f;        // 0 or 1: draw a moon opposite the light
};

// The look's palette multiplied by the tint and exposure, in sRGB.
SkyPalette PaletteFor(const SkySettings& sky);

// The sky colour in a view direction, as the shader computes it before clouds, stars and sun.
Color SkyGradient(const SkyPalette& palette, Vector3 direction);

}  // namespace engine
