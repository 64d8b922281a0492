#pragma once
// Reading pose libraries, clips and controllers from their JSON text. Every reader rejects
// unknown fields and names the file and the place of the first fault in its error; nothing is
// half-built on failure. The formats are described in assets/anim/README.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/PoseLibrary.h"

namespace engine {

// A loaded asset, or why there is none.
template <class T>
struct AnimLoadResult {
    std::shared_ptr<const T> value;
    std::string error;
    explicit operator bool() const { return value != nullptr; }
};

using PoseLibraryResolver = std::function<AnimLoadResult<PoseLibrary>(std::string_view name)>;
using ClipResolver = std::function<AnimLoadResult<AnimationClip>(std::string_view name)>;

// `source` names the text in messages (usually its file).
AnimLoadResult<PoseLibrary> ParsePoseLibrary(std::string_view text, std::string_view source);
// `name` becomes the clip's name; `poses` resolves the clip's "poseLibrary" (may be empty when
// the clip names none).
AnimLoadResult<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view name,
                                                 const PoseLibraryResolver& poses = {});
// `clips` resolves the states' clip names.
AnimLoadResult<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view name,
                                                           const ClipResolver& clips);

}  // namespace engine
