/*
 * Keeps a material's float properties in a list searched from the front by exact name, and
 * translates them into the SurfaceParams and SkySettings used for drawing.
 */
#include "platform/render/Material.h"

namespace engine {

FB_REGISTER_RECORD(FloatProperty)
FB_REGISTER_RECORD(Material)

void FloatProperty::describe(TypeBuilder<FloatProperty>& t) {
    t.field("name", &FloatProperty::name).field("value", &FloatProperty::value);
}

void Material::describe(TypeBuilder<Material>& t) {
    t.field("color", &Material::color).field("floats", &Material::floats).field("sky", &Material::sky);
}

bool Material::HasFloat(std::string_view name) const {
    for (const FloatProperty& p : floats)
        if (p.name == name) return true;
    return false;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const FloatProperty& p : floats)
        if (p.name == name) return p.value;
    return fallback;
}

// Overwrites the first entry of that name, or appends one, so setting a value twice does not grow
// the list.
void Material::SetFloat(std::string_view name, float value) {
    for (FloatProperty& p : floats)
        if (p.name == name) {
            p.value = value;
            return;
        }
    floats.push_back({std::string(name), value});
}

SurfaceParams Material::Surface() const {
    SurfaceParams s;
    // One pass over the list; a property that is not present leaves the SurfaceParams default in
    // place.
    for (const FloatProperty& p : floats) {
        if (p.name == "_Glossiness") s.smoothness = p.value;
        else if (p.name == "_Emission") s.emission = p.value;
        else if (p.name == "_Rim") s.rim = p.value;
    }
    return s;
}

SkySettings Material::Sky() const {
    SkySettings s;
    s.look = sky;
    s.tint = color;
    s.rotationDeg = GetFloat("_Rotation", 0.0f);
    // The fallback of 1 leaves brightness unchanged, as exposure is a multiplier.
    s.exposure = GetFloat("_Exposure", 1.0f);
    return s;
}

}  // namespace engine
