#pragma once
// A clip: keyframed local positions and rotations of named bones over `length` seconds, and
// events at times. Keys are relative to the rig's bind pose (see HumanoidBones.h): a position
// key is an offset from the bone's bind position, a rotation key is applied after its bind
// rotation. Bones a clip does not key stay in their bind pose while it plays.
//
// Clips are immutable once built and shared between animators.

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/KeyframeCurve.h"
#include "platform/core/Math.h"

namespace engine {

struct BoneTrack {
    std::string bone;
    PositionCurve position;  // may be empty
    RotationCurve rotation;  // may be empty
};

class AnimationClip {
public:
    // `length` must be > 0; events are sorted by time (stable) and must lie in [0, length];
    // `loop` makes the curves periodic and is the default loop flag of states that play it.
    // Tracks must be built with the same length and loop flag.
    AnimationClip(std::string name, float length, bool loop, std::vector<BoneTrack> tracks,
                  std::vector<AnimationEvent> events, std::string rootBone = "Hips");

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<BoneTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    const std::string& rootBone() const { return rootBone_; }
    // Index of the root bone's track when it has position keys, else -1.
    int rootTrack() const { return rootTrack_; }

    // Offset of the root bone from its bind position at clip time t (zero without a root track).
    Vector3 RootOffset(float t) const;
    // Horizontal (x, z) displacement of the root bone while the clip plays from unwrapped clip
    // time a to b (a <= b); played as a loop, each pass adds one whole cycle's displacement.
    Vector3 RootDisplacement(double a, double b, bool looping) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<BoneTrack> tracks_;
    std::vector<AnimationEvent> events_;
    std::string rootBone_;
    int rootTrack_ = -1;
};

}  // namespace engine
