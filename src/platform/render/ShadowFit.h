#pragma once
// Where the directional light's shadow map is placed: an orthographic box around the part of
// the view frustum within the shadow distance, snapped to whole shadow-map texels so shadow
// edges do not crawl as the camera moves.

#include "platform/core/Math.h"
#include "platform/render/RenderFrame.h"

namespace engine {

struct ShadowFit {
    Matrix4x4 lightViewProj;  // world to the light's clip space (-1..1)
    Matrix4x4 textureMatrix;  // world to shadow-map texture space (0..1, depth 0..1)
    float worldPerTexel = 0;  // world units covered by one shadow-map texel
    float radius = 0;         // half width of the covered square
};

ShadowFit FitShadow(const CameraView& camera, const DirectionalLight& light, int mapSize);

}  // namespace engine
