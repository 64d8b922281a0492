/*
 * Checks a controller's parts and derives the lookup data used at run time. Finalize stops at the
 * first fault and returns its text; otherwise it leaves name-to-index tables, the combined bone
 * list and each state's track-to-bone mapping. The Find methods on the controller only read those
 * tables, so they return -1 before Finalize has run and do not follow later edits to the lists.
 * The getters of StateBehaviourDesc stand apart from this and read typed settings with a fallback.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

namespace engine {

namespace {

// Null both when the key is missing and when its value has another type, so a setting of the wrong
// type quietly yields the getter's fallback.
template <class T>
const T* Find(const std::unordered_map<std::string, BehaviourValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Mirrors how the state machine evaluates conditions. Equals and NotEqual compare the integer
// slot, which SetFloat does not write, so they are refused for float parameters.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

bool StateBehaviourDesc::GetBool(const std::string& key, bool fallback) const {
    const bool* v = Find<bool>(values, key);
    return v ? *v : fallback;
}
int StateBehaviourDesc::GetInt(const std::string& key, int fallback) const {
    const int* v = Find<int>(values, key);
    return v ? *v : fallback;
}
float StateBehaviourDesc::GetFloat(const std::string& key, float fallback) const {
    if (const float* v = Find<float>(values, key)) return *v;
    // A setting held as the int 2 reads as 2.0. GetInt does not convert the other way.
    if (const int* v = Find<int>(values, key)) return static_cast<float>(*v);
    return fallback;
}
std::string StateBehaviourDesc::GetString(const std::string& key, const std::string& fallback) const {
    const std::string* v = Find<std::string>(values, key);
    return v ? *v : fallback;
}

int AnimatorController::FindParameter(std::string_view n) const {
    auto it = parameterIndex_.find(n);
    return it == parameterIndex_.end() ? -1 : it->second;
}
int AnimatorController::FindState(std::string_view n) const {
    auto it = stateIndex_.find(n);
    return it == stateIndex_.end() ? -1 : it->second;
}
int AnimatorController::FindBone(std::string_view n) const {
    auto it = boneIndex_.find(n);
    return it == boneIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameterId(Name name) const {
    // The position found is the parameter's index. Finalize refuses duplicate names, so the first
    // match is the only one.
    for (size_t i = 0; i < parameterIds_.size(); ++i)
        if (parameterIds_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Finalize() {
    // All derived data is dropped first, so the method can run again after the controller was
    // edited. On an error the tables stay partly filled.
    parameterIndex_.clear();
    stateIndex_.clear();
    boneIndex_.clear();
    bones.clear();
    rootBone = -1;
    parameterIds_.clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        // emplace leaves an existing entry alone and reports false, which is how duplicates are
        // found. The ids are appended in the same order, so both lookups give the same index.
        if (!parameterIndex_.emplace(parameters[i].name, static_cast<int>(i)).second)
            return "parameter '" + parameters[i].name + "' is declared twice";
        parameterIds_.emplace_back(parameters[i].name);
    }
    if (states.empty()) return "has no states";
    for (size_t i = 0; i < states.size(); ++i)
        if (!stateIndex_.emplace(states[i].name, static_cast<int>(i)).second)
            return "state '" + states[i].name + "' is declared twice";
    if (entryState < 0 || entryState >= static_cast<int>(states.size())) return "has no valid entry state";

    // The destination is checked first because the later messages use its name. The caller passes
    // any for transitions that belong to no single state.
    auto checkTransition = [&](const AnimatorTransition& t, const std::string& from, bool any) -> std::string {
        std::string where = "transition from '" + from + "'";
        if (t.destination < 0 || t.destination >= static_cast<int>(states.size())) return where + " leads nowhere";
        where += " to '" + states[t.destination].name + "'";
        // The state machine tries any-state transitions on their conditions alone and would ignore
        // an exit time.
        if (any && t.hasExitTime) return where + ": transitions from any state have no exit time";
        if (!t.hasExitTime && t.conditions.empty())
            return where + " has neither conditions nor an exit time (it would fire every frame)";
        // Written as a negated comparison so that NaN fails too; infinity needs the extra test.
        if (!(t.duration >= 0) || !std::isfinite(t.duration)) return where + ": duration must be >= 0";
        // Exit times above 1 are allowed: 2.5 on a looping state means halfway through its third
        // pass.
        if (t.hasExitTime && (!(t.exitTime >= 0) || !std::isfinite(t.exitTime))) return where + ": exit time must be >= 0";
        if (!(t.offset >= 0 && t.offset <= 1)) return where + ": offset must be within 0..1";
        for (const AnimatorCondition& c : t.conditions) {
            if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters.size()))
                return where + " tests an unknown parameter";
            const AnimatorParameter& p = parameters[c.parameter];
            if (!ModeFits(c.mode, p.type))
                return where + ": that test does not apply to the " + TypeName(p.type) + " parameter '" + p.name + "'";
        }
        return {};
    };
    for (const AnimatorTransition& t : anyStateTransitions)
        if (std::string e = checkTransition(t, "any state", true); !e.empty()) return e;

    for (AnimatorState& s : states) {
        if (!(s.speed >= 0) || !std::isfinite(s.speed)) return "state '" + s.name + "': speed must be >= 0";
        for (const AnimatorTransition& t : s.transitions)
            if (std::string e = checkTransition(t, s.name, false); !e.empty()) return e;
        // Rebuilt with one entry per track of the clip; a state without a clip keeps it empty.
        s.trackBones.clear();
        if (!s.clip) continue;
        for (const BoneTrack& track : s.clip->tracks()) {
            // A bone already known keeps its index. If the first clip moves Hips and Spine and the
            // second Spine and Head, bones becomes Hips, Spine, Head and the second state's
            // trackBones are 1 and 2.
            auto [it, added] = boneIndex_.emplace(track.bone, static_cast<int>(bones.size()));
            if (added) bones.push_back(track.bone);
            s.trackBones.push_back(it->second);
        }
        // The last state with a root track decides here. The loop below compares every such state
        // with it, so a disagreement is found whichever state set it.
        if (s.clip->rootTrack() >= 0) rootBone = s.trackBones[s.clip->rootTrack()];
    }
    // Every clip names its own root bone; one controller drives one root.
    for (const AnimatorState& s : states)
        if (s.clip && s.clip->rootTrack() >= 0 && s.trackBones[s.clip->rootTrack()] != rootBone)
            return "clips of state '" + s.name + "' move a different root bone than the other states";
    return {};
}

}  // namespace engine
