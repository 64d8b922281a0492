// Sound clips as assets: fields of type std::shared_ptr<const AudioClip> in scenes and
// templates name a file of assets/sounds ("punch_1" -> sounds/punch_1.json), which the clip
// library renders or reads.

#include <memory>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> loadClipAsset(const std::string& path, const std::string& name) {
    // path is "<root>/<name>.json"; the library resolves instruments from the same root.
    std::string suffix = "/" + name + ".json";
    std::string root = path.size() > suffix.size() ? path.substr(0, path.size() - suffix.size()) : ".";
    ClipLibrary library(root);
    ClipResult r = library.Load(name);  // logs the fault, if any
    return std::const_pointer_cast<AudioClip>(r.clip);
}

[[maybe_unused]] const bool clipAssetsRegistered =
    (Resources::RegisterLoader<AudioClip>("AudioClip", "sounds", ".json", loadClipAsset), true);

}  // namespace
}  // namespace engine
