#pragma once
// A material: the main colour and named float properties of a surface or a sky.
//
// Renderers own their material instances (MeshRenderer::materials), so changing one renderer's
// colour never touches another. Shared materials are assets (assets/materials/NAME.json, the
// same fields as written inline) held by shared_ptr; the scene's sky material is one of those.
//
// Float properties the renderer understands (others are kept and readable, and ignored):
//   surfaces: "_Glossiness" 0..1 highlight, "_Emission" 0..1 unlit share, "_Rim" silhouette light
//   skies:    "_Rotation" degrees about the vertical axis (any size; it is wrapped when drawn),
//             "_Exposure" brightness multiplier
// On a sky, `color` tints the look.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderEnumNames.h"
#include "platform/render/RenderFrame.h"

namespace engine {

struct FloatProperty {
    FB_RECORD(FloatProperty)
    std::string name;
    float value = 0;
    static void describe(TypeBuilder<FloatProperty>& t);
};

class Material {
    FB_RECORD(Material)
public:
    Color color = Color::white();
    std::vector<FloatProperty> floats;
    SkyLook sky = SkyLook::Day;  // the look when used as a sky

    static void describe(TypeBuilder<Material>& t);

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    bool HasFloat(std::string_view name) const;
    // `fallback` when the property is not set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);

    SurfaceParams Surface() const;
    SkySettings Sky() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
