#pragma once
// An animator controller: the parameters a character is driven by, its states (each playing a
// clip) and the transitions between them. Built once (usually from a controller file, see
// AnimationJson.h) and shared, read-only, by every animator that uses it.
//
// Transitions are tried in order: first those from "any state", then those of the current
// state; the first whose conditions all hold (and whose exit time has come, if it has one)
// is taken. Taking a transition resets the triggers its conditions use.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Name.h"

namespace engine {

enum class AnimatorParameterType : unsigned char { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also the initial state of a trigger
};

// If/IfNot test a bool (If also a trigger); Greater/Less a float or int against the threshold;
// Equals/NotEqual an int.
enum class AnimatorConditionMode : unsigned char { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the source state's normalised time reaches
    // exitTime; below 1 on a looping state that point recurs on every pass.
    bool hasExitTime = false;
    float exitTime = 1;
    // Cross-fade length: seconds when fixedDuration, else a fraction of the source state's
    // duration (clip length / speed).
    float duration = 0.1f;
    bool fixedDuration = true;
    float offset = 0;  // normalised start time in the destination
    // Any-state transitions only: whether the transition may restart the state it leads to.
    // When it may not and that state is already playing (or being faded into), the transition
    // counts as done: its triggers are reset and nothing else happens.
    bool canTransitionToSelf = false;
};

// Settings of a state behaviour as written in the controller file, for its factory.
using BehaviourValue = std::variant<bool, int, float, std::string>;

struct StateBehaviourDesc {
    std::string type;
    std::unordered_map<std::string, BehaviourValue> values;

    bool GetBool(const std::string& key, bool fallback = false) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;  // ints convert
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds the bind pose
    float speed = 1;                            // >= 0
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
    std::vector<StateBehaviourDesc> behaviours;
    // For each of the clip's tracks, the controller bone it drives.
    std::vector<int> trackBones;

    // Seconds of clip per pass (1 for a state without a clip).
    float length() const { return clip ? clip->length() : 1.0f; }
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int entryState = 0;
    // Every bone any clip of the controller animates, in first-seen order.
    std::vector<std::string> bones;
    int rootBone = -1;  // index in bones of the root-motion bone, -1 if no clip moves it

    int FindParameter(std::string_view name) const;
    // By interned name: a scan of a few numbers, no string hashing.
    int FindParameterId(Name name) const;
    int FindState(std::string_view name) const;
    int FindBone(std::string_view name) const;

    // Checks the indices and the rules in the comments above, fills trackBones, bones and
    // rootBone and the lookup tables. Returns an empty string when the controller is sound,
    // otherwise what is wrong (the controller must not be used then).
    std::string Finalize();

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> parameterIndex_, stateIndex_, boneIndex_;
    std::vector<Name> parameterIds_;  // parallel to parameters
};

}  // namespace engine
