// Shared materials are assets: assets/materials/NAME.json holds a Material's fields.

#include "platform/core/Log.h"
#include "platform/data/FieldJson.h"
#include "platform/data/Resources.h"
#include "platform/render/Material.h"

namespace engine {
namespace {

// Gives a material only when the file parses, holds an object and every field reads without error;
// otherwise it logs and returns null.
std::shared_ptr<Material> LoadMaterial(const std::string& path, const std::string& name) {
    Json json;
    std::string error;
    if (!ParseJsonFile(path, json, error, 1u << 20)) {
        LogWarning("render", error);
        return nullptr;
    }
    if (!json.is_object()) {
        LogWarningf("render", "%s: a material is a JSON object", path.c_str());
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    std::vector<std::string> errors;
    // Collects the field errors, so one load can report several of them.
    ReadContext ctx{path + ": material '" + name + "'", &errors, nullptr};
    ReadFields(json, material.get(), Material::StaticType(), ctx, {});
    for (const std::string& e : errors) LogWarning("render", e);
    return errors.empty() ? material : nullptr;
}

// The comma expression runs the registration while static objects are initialised; the constant
// exists only to hold that call.
[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<Material>("Material", "materials", ".json", &LoadMaterial), true);

}  // namespace
}  // namespace engine
