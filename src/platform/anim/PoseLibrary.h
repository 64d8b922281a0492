#pragma once
// Named whole-body poses that clips key by name ("Guard", "PunchExtend"), so a clip reads as a
// sequence of poses and characters share one vocabulary of stances. Values are relative to the
// bind pose like every clip key; a bone a pose does not mention is in its bind pose.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Math.h"

namespace engine {

struct PoseBone {
    bool hasRotation = false;
    Quaternion rotation;
    bool hasPosition = false;
    Vector3 position;
};

// Bones by name, sorted so that expanding a pose is deterministic.
using PoseDefinition = std::map<std::string, PoseBone, std::less<>>;

struct PoseLibrary {
    std::unordered_map<std::string, PoseDefinition> poses;

    const PoseDefinition* Find(std::string_view name) const {
        auto it = poses.find(std::string(name));
        return it == poses.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
