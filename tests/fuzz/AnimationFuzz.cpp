// Pose libraries, clips and controllers from their text, names resolved against the game's own
// assets; what parses is sampled the way an animator would.

#include "FuzzSupport.h"

#include <string_view>

#include "platform/anim/AnimationJson.h"
#include "platform/data/Resources.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The result is dropped: parsing must merely survive the input.
    ParsePoseLibrary(text, "fuzz");
    // Resolves a name from the input to a loaded asset. A miss is turned into an error text, so
    // the parser gets a reason along with the empty value.
    auto poses = [](std::string_view n) {
        AnimLoadResult<PoseLibrary> r;
        r.value = Resources::Load<PoseLibrary>(std::string(n));
        if (!r.value) r.error = "no pose library";
        return r;
    };
    if (AnimLoadResult<AnimationClip> clip = ParseAnimationClip(text, "fuzz", poses)) {
        const AnimationClip& c = *clip.value;
        // The start, a point inside, the exact end and a time well past it, where key lookup has
        // its edges.
        for (float t : {0.0f, c.length() * 0.37f, c.length(), c.length() * 2.5f}) {
            c.RootOffset(t);
            for (const BoneTrack& track : c.tracks()) {
                // Tracks may lack either channel, and an empty one is not evaluated.
                if (!track.position.empty()) track.position.Evaluate(t);
                if (!track.rotation.empty()) track.rotation.Evaluate(t);
            }
        }
        // The span runs over three and a half clip lengths, beyond the clip's own end.
        c.RootDisplacement(0.0, c.length() * 3.5, true);
    }
    auto clips = [](std::string_view n) {
        AnimLoadResult<AnimationClip> r;
        r.value = Resources::Load<AnimationClip>(std::string(n));
        if (!r.value) r.error = "no clip";
        return r;
    };
    ParseAnimatorController(text, "fuzz", clips);
    return 0;
}
