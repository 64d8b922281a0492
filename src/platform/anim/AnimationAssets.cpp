// Pose libraries, clips and controllers as assets of the resource store, so scene fields of type
// std::shared_ptr<const AnimatorController> take a controller name and every animator of a
// character shares one copy:
//   anim/poses/NAME.json   anim/clips/NAME.json ("player/Punch1")   anim/controllers/NAME.json
// A broken file is logged (file and place of the fault) and loads as null.

#include <memory>
#include <string>

#include "platform/anim/AnimationJson.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::string error;
    if (!ReadFileText(path, kMaxDataFileBytes, text, error)) {
        LogWarning("anim", error);
        return false;
    }
    return true;
}

// Messages from the parsers start with the asset name; files are easier to find.
template <class T>
std::shared_ptr<T> Deliver(AnimLoadResult<T> r, const std::string& path, const std::string& name) {
    if (r) return std::const_pointer_cast<T>(r.value);
    std::string message = r.error;
    if (message.rfind(name, 0) == 0) message = path + message.substr(name.size());
    LogWarning("anim", message);
    return nullptr;
}

std::shared_ptr<PoseLibrary> LoadPoses(const std::string& path, const std::string& name) {
    std::string text;
    if (!ReadText(path, text)) return nullptr;
    return Deliver(ParsePoseLibrary(text, name), path, name);
}

std::shared_ptr<AnimationClip> LoadClip(const std::string& path, const std::string& name) {
    std::string text;
    if (!ReadText(path, text)) return nullptr;
    auto poses = [](std::string_view n) {
        AnimLoadResult<PoseLibrary> r;
        r.value = Resources::Load<PoseLibrary>(std::string(n));
        if (!r.value) r.error = "no usable pose library '" + std::string(n) + "'";
        return r;
    };
    return Deliver(ParseAnimationClip(text, name, poses), path, name);
}

std::shared_ptr<AnimatorController> LoadController(const std::string& path, const std::string& name) {
    std::string text;
    if (!ReadText(path, text)) return nullptr;
    auto clips = [](std::string_view n) {
        AnimLoadResult<AnimationClip> r;
        r.value = Resources::Load<AnimationClip>(std::string(n));
        if (!r.value) r.error = "no usable clip '" + std::string(n) + "'";
        return r;
    };
    return Deliver(ParseAnimatorController(text, name, clips), path, name);
}

[[maybe_unused]] const bool registered =
    (Resources::RegisterLoader<PoseLibrary>("PoseLibrary", "anim/poses", ".json", LoadPoses),
     Resources::RegisterLoader<AnimationClip>("AnimationClip", "anim/clips", ".json", LoadClip),
     Resources::RegisterLoader<AnimatorController>("AnimatorController", "anim/controllers", ".json", LoadController),
     true);

}  // namespace
}  // namespace engine
