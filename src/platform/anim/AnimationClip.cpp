/*
 * Works out where a clip's root bone is and how far it travels between two times. The constructor
 * puts the events in time order and picks the track whose position keys RootOffset evaluates;
 * RootDisplacement then subtracts two such offsets. Without such a track both return zero.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop, std::vector<BoneTrack> tracks,
                             std::vector<AnimationEvent> events, std::string rootBone)
    : name_(std::move(name)),
      length_(length),
      loop_(loop),
      tracks_(std::move(tracks)),
      events_(std::move(events)),
      rootBone_(std::move(rootBone)) {
    assert(length_ > 0 && std::isfinite(length_));
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].bone == rootBone_ && !tracks_[i].position.empty()) rootTrack_ = static_cast<int>(i);
}

Vector3 AnimationClip::RootOffset(float t) const {
    return rootTrack_ < 0 ? Vector3{} : tracks_[rootTrack_].position.Evaluate(t);
}

Vector3 AnimationClip::RootDisplacement(double a, double b, bool looping) const {
    if (rootTrack_ < 0 || b <= a) return {};
    Vector3 d;
    if (!looping) {
        double L = length_;
        d = RootOffset(static_cast<float>(std::clamp(b, 0.0, L))) - RootOffset(static_cast<float>(std::clamp(a, 0.0, L)));
    } else {
        double L = length_;
        // Splits each time into whole passes and a remainder. With L = 2, a = 1.5 and b = 4.5 the
        // passes are 0 and 2, the remainders 1.5 and 0.5, so d = offset(0.5) - offset(1.5) + 2
        // cycles.
        double passA = std::floor(a / L), passB = std::floor(b / L);
        float ta = static_cast<float>(a - passA * L), tb = static_cast<float>(b - passB * L);
        Vector3 cycle = RootOffset(length_) - RootOffset(0.0f);
        d = RootOffset(tb) - RootOffset(ta) + cycle * static_cast<float>(passB - passA);
    }
    d.y = 0;
    return d;
}

}  // namespace engine
