/*
 * Turns inline JSON into clips and controllers, and turns the notices of a running state machine
 * into short strings that a test can compare. Clips are gathered in a ClipSet first, because
 * parsing a controller looks up its clip names through the set's Resolver. A parse error is
 * recorded as a test failure without stopping the test.
 */
#pragma once
// Small builders shared by the animation tests: clips and controllers from inline JSON.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationJson.h"
#include "platform/anim/AnimatorStateMachine.h"

namespace engine::animtest {

// Clips by name for a controller under test.
class ClipSet {
public:
    ClipSet& Add(const std::string& name, const std::string& json) {
        AnimLoadResult<AnimationClip> r = ParseAnimationClip(json, name);
        EXPECT_TRUE(r) << r.error;
        // Adding a name again replaces the earlier clip.
        clips_[name] = r.value;
        return *this;
    }
    // A clip of `length` seconds with events {time, function} and nothing keyed.
    ClipSet& Events(const std::string& name, float length, std::vector<std::pair<float, std::string>> events,
                    bool loop = false) {
        // A length of 1 with one Ready event at 0.5 becomes a length of 1.000000 and a single
        // entry with t 0.500000. Names are pasted in unescaped, so they must contain no quotes or
        // backslashes.
        std::string json = "{\"length\": " + std::to_string(length) + ", \"loop\": " + (loop ? "true" : "false") +
                           ", \"events\": [";
        for (size_t i = 0; i < events.size(); ++i)
            json += (i ? ", " : "") + std::string("{\"t\": ") + std::to_string(events[i].first) + ", \"function\": \"" +
                    events[i].second + "\"}";
        return Add(name, json + "]}");
    }
    ClipResolver Resolver() const {
        // The lambda holds a pointer to this set, not a copy, so the set must still exist whenever
        // the resolver is called.
        return [this](std::string_view n) {
            AnimLoadResult<AnimationClip> r;
            auto it = clips_.find(std::string(n));
            if (it == clips_.end()) r.error = "no clip " + std::string(n);
            else r.value = it->second;
            return r;
        };
    }

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

inline std::shared_ptr<const AnimatorController> Controller(const std::string& json, const ClipSet& clips) {
    AnimLoadResult<AnimatorController> r = ParseAnimatorController(json, "test", clips.Resolver());
    EXPECT_TRUE(r) << r.error;
    return r.value;
}

// A readable record of notices: "enter:Idle", "exit:Punch", "event:Check4Hit".
inline std::vector<std::string> Describe(const AnimatorStateMachine& m, const std::vector<AnimatorNotice>& notices) {
    std::vector<std::string> out;
    for (const AnimatorNotice& n : notices) {
        // State numbers index this machine's controller, so the notices must come from a machine
        // that runs the same controller.
        const std::string& state = m.controller().states[n.state].name;
        switch (n.kind) {
            case AnimatorNotice::Kind::StateEnter: out.push_back("enter:" + state); break;
            case AnimatorNotice::Kind::StateExit: out.push_back("exit:" + state); break;
            case AnimatorNotice::Kind::Event: out.push_back("event:" + n.event->function); break;
        }
    }
    return out;
}

inline std::vector<std::string> Drain(AnimatorStateMachine& m) {
    std::vector<AnimatorNotice> notices;
    m.TakeNotices(notices);
    return Describe(m, notices);
}

}  // namespace engine::animtest
