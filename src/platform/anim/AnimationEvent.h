#pragma once
// A clip event: at `time` seconds into the clip, the animator calls the operation `function` by
// name on its object (every component that offers it), with the optional argument.

#include <string>

namespace engine {

struct AnimationEventArgument {
    enum class Kind : unsigned char { None, Int, Float, String };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    bool operator==(const AnimationEventArgument&) const = default;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    AnimationEventArgument argument;
};

}  // namespace engine
