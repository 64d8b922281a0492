#pragma once
// A sampled pose: for each bone of a controller (AnimatorController::bones), its local position
// offset and rotation relative to the bind pose. Compose with the bind pose as
//   local position = bind position + position, local rotation = bind rotation * rotation.

#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct BonePose {
    Vector3 position;
    Quaternion rotation;
};

struct Pose {
    std::vector<BonePose> bones;

    // Every bone back to the bind pose.
    void Reset(size_t count) { bones.assign(count, BonePose{}); }
};

// out = a blended towards b by w (0: a, 1: b). All three may alias.
void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out);

}  // namespace engine
