/*
 * Mixes two poses bone by bone; each output bone reads only its own index, so out may be either
 * input, whose size the resize leaves unchanged.
 */
#include "platform/anim/Pose.h"

#include <cassert>

namespace engine {

void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out) {
    assert(a.bones.size() == b.bones.size());
    out.bones.resize(a.bones.size());
    for (size_t i = 0; i < a.bones.size(); ++i) {
        const BonePose& pa = a.bones[i];
        const BonePose& pb = b.bones[i];
        out.bones[i].position = Vector3::LerpUnclamped(pa.position, pb.position, w);
        out.bones[i].rotation = Quaternion::Lerp(pa.rotation, pb.rotation, w);
    }
}

}  // namespace engine
