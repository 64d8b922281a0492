/*
 * Tests the state machine directly, without a world or a model. A controller is parsed from JSON,
 * Update advances it by a chosen time, and Drain turns the queued notices into strings such as
 * "enter:B", "exit:A" and "event:Half", whose order is then compared. Notices pile up until they
 * are taken, beginning with the entry into the first state when the machine is constructed, so
 * many tests drain once before the part they check. Several tests repeat the same run for each
 * entry of kFrameTimes, since results must not depend on how time is cut into frames. The later
 * groups sample poses and add up root motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "AnimTestSupport.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

using animtest::ClipSet;
using animtest::Controller;
using animtest::Drain;
using Strings = std::vector<std::string>;

// Frame times the animator must behave the same under.
const float kFrameTimes[] = {1.0f / 240, 1.0f / 144, 1.0f / 60, 1.0f / 30, 1.0f / 20, 1.0f / 10};

// Runs whole frames of dt for about `seconds`.
void Play(AnimatorStateMachine& m, float seconds, float dt, Strings* log = nullptr) {
    // Rounded and not truncated, because a quotient such as 3.0 / (1/60) may come out just below
    // the whole number and would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        m.Update(dt);
        // Taken after each frame, so notices do not pile up over the run. Without a log they are
        // dropped, which also keeps them out of a later Drain by the caller.
        Strings s = Drain(m);
        if (log) log->insert(log->end(), s.begin(), s.end());
    }
}

// ---- conditions ----

struct ConditionCase {
    const char* name;
    const char* parameter;  // JSON of the parameter declaration
    const char* when;       // JSON of the condition
    // pass sets the parameter so that the condition holds, fail so that it does not. Both get the
    // same machine, fail first.
    std::function<void(AnimatorStateMachine&)> pass, fail;
};

TEST(AnimatorStateMachine, EachKindOfConditionGatesItsTransition) {
    ClipSet clips;
    // Both clips loop and the transition has no exit time, so only the condition can cause the
    // switch.
    clips.Events("a", 1, {}, true).Events("b", 1, {}, true);
    // The comparison rows fail on the limit itself, such as 0.5 for "Greater 0.5" and 2 for "Less
    // 2", which fixes Greater and Less as strict. The trigger row has an empty fail function, as a
    // trigger that was not set is already a failing condition.
    const ConditionCase cases[] = {
        {"If", R"("p": "bool")", R"("p")", [](auto& m) { m.SetBool("p", true); }, [](auto& m) { m.SetBool("p", false); }},
        {"IfNot", R"("p": {"type": "bool", "default": true})", R"("!p")", [](auto& m) { m.SetBool("p", false); },
         [](auto& m) { m.SetBool("p", true); }},
        {"trigger", R"("p": "trigger")", R"("p")", [](auto& m) { m.SetTrigger("p"); }, [](auto&) {}},
        {"Greater float", R"("p": "float")", R"(["p", "Greater", 0.5])", [](auto& m) { m.SetFloat("p", 0.51f); },
         [](auto& m) { m.SetFloat("p", 0.5f); }},
        {"Less float", R"("p": "float")", R"(["p", "Less", -1])", [](auto& m) { m.SetFloat("p", -1.5f); },
         [](auto& m) { m.SetFloat("p", -1.0f); }},
        {"Greater int", R"("p": "int")", R"(["p", "Greater", 2])", [](auto& m) { m.SetInteger("p", 3); },
         [](auto& m) { m.SetInteger("p", 2); }},
        {"Less int", R"("p": "int")", R"(["p", "Less", 2])", [](auto& m) { m.SetInteger("p", 1); },
         [](auto& m) { m.SetInteger("p", 2); }},
        {"Equals", R"("p": "int")", R"(["p", "Equals", 4])", [](auto& m) { m.SetInteger("p", 4); },
         [](auto& m) { m.SetInteger("p", 5); }},
        {"NotEqual", R"("p": "int")", R"(["p", "NotEqual", 4])", [](auto& m) { m.SetInteger("p", 3); },
         [](auto& m) { m.SetInteger("p", 4); }},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's two JSON fragments are pasted into a controller with a single transition, from
        // A to B.
        auto controller = Controller(std::string(R"({"parameters": {)") + c.parameter + R"(},
            "states": {"A": {"clip": "a", "transitions": [{"to": "B", "when": [)" + c.when + R"(], "duration": 0}]},
                       "B": {"clip": "b"}}})",
                                     clips);
        ASSERT_TRUE(controller);
        AnimatorStateMachine m(controller);
        // The failing value comes first: the machine must stay in A through one update before the
        // passing value moves it on, so a transition that ignored its condition would be noticed.
        c.fail(m);
        m.Update(0.1f);
        EXPECT_EQ(m.currentStateName(), "A");
        c.pass(m);
        m.Update(0.1f);
        EXPECT_EQ(m.currentStateName(), "B");
    }
}

TEST(AnimatorStateMachine, AllConditionsOfATransitionMustHold) {
    ClipSet clips;
    clips.Events("a", 1, {}, true);
    auto c = Controller(R"({"parameters": {"grounded": "bool", "speed": "float"},
        "states": {"Idle": {"clip": "a", "transitions": [{"to": "Run", "when": ["grounded", ["speed", "Greater", 4]]}]},
                   "Run": {"clip": "a"}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetFloat("speed", 5);
    // The speed of 5 meets its condition, but grounded is still false.
    m.Update(0.02f);
    EXPECT_EQ(m.currentStateName(), "Idle");
    m.SetBool("grounded", true);
    m.Update(0.02f);
    // The transition states no duration, so a fade may still be running. The current state is
    // already the target from the moment a transition starts.
    EXPECT_EQ(m.currentStateName(), "Run");
}

// ---- triggers ----

TEST(AnimatorStateMachine, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // The consumed trigger and the one left alone are set before the same update, so the test can
    // tell "used by the transition taken" from "cleared after the frame".
    ClipSet clips;
    clips.Events("idle", 1, {}, true).Events("punch", 0.4f, {});
    auto c = Controller(R"({"parameters": {"Punch": "trigger", "Other": "trigger"},
        "states": {
          "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch"], "duration": 0.05}]},
          "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.05},
                                                     {"to": "Punch", "when": ["Other"]}]}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("Punch");
    m.SetTrigger("Other");
    // GetBool also reads triggers, and reading does not consume them.
    EXPECT_TRUE(m.GetBool("Punch"));
    m.Update(1.0f / 60);
    EXPECT_EQ(m.currentStateName(), "Punch");
    EXPECT_FALSE(m.GetBool("Punch"));  // used
    EXPECT_TRUE(m.GetBool("Other"));   // untouched: not tested by the transition taken
    // Left set, it would satisfy the punch's transition to itself and restart the punch.
    m.ResetTrigger("Other");
    // The punch plays out and returns to idle; the consumed trigger does not start it again.
    Play(m, 1.0f, 1.0f / 60);
    EXPECT_EQ(m.currentStateName(), "Idle");
}

TEST(AnimatorStateMachine, TriggerWaitsWhileNoTransitionCanUseItAndFiresLater) {
    ClipSet clips;
    clips.Events("a", 1, {}, true);
    auto c = Controller(R"({"parameters": {"Go": "trigger", "ready": "bool"},
        "states": {"A": {"clip": "a", "transitions": [{"to": "B", "when": ["Go", "ready"]}]}, "B": {"clip": "a"}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("Go");
    Play(m, 0.5f, 1.0f / 30);
    // Go was set for 15 frames while "ready" was false. The pending trigger has to survive them
    // all.
    EXPECT_EQ(m.currentStateName(), "A");
    EXPECT_TRUE(m.GetBool("Go"));  // a failed condition does not consume it
    m.SetBool("ready", true);
    m.Update(1.0f / 30);
    EXPECT_EQ(m.currentStateName(), "B");
    EXPECT_FALSE(m.GetBool("Go"));
}

// ---- any state ----

const char* kAnyStateController = R"({"parameters": {"Hit": "trigger", "Idle": "trigger", "Walk": "bool"},
    "states": {
      "Idle": {"clip": "loop", "transitions": [{"to": "Walk", "when": ["Walk"]}]},
      "Walk": {"clip": "loop", "transitions": [{"to": "Idle", "when": ["!Walk"]}]},
      "Hit": {"clip": "hit", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}]}},
    "anyState": [
      {"to": "Hit", "when": ["Hit"], "duration": 0, "canTransitionToSelf": true},
      {"to": "Idle", "when": ["Idle"], "duration": 0}]})";

TEST(AnimatorStateMachine, AnyStateTransitionsComeFirstAndMayRestartTheirState) {
    ClipSet clips;
    // Flinch sits at time 0 of the clip, so it shows whether an event right at the start fires on
    // each entry, restarts included.
    clips.Events("loop", 1, {}, true).Events("hit", 0.5f, {{0.0f, "Flinch"}});
    AnimatorStateMachine m(Controller(kAnyStateController, clips));
    // Removes the entry into Idle that the constructor queued.
    Drain(m);
    m.SetBool("Walk", true);
    m.SetTrigger("Hit");  // both could fire from Idle: any state wins
    m.Update(0.02f);
    // The new state is announced before the old one leaves, and the clip's events follow both.
    EXPECT_EQ(Drain(m), (Strings{"enter:Hit", "exit:Idle", "event:Flinch"}));
    m.Update(0.1f);
    m.SetTrigger("Hit");  // again while already in Hit: restarts it
    m.Update(0.02f);
    EXPECT_EQ(Drain(m), (Strings{"enter:Hit", "exit:Hit", "event:Flinch"}));
    // The restart put the clip back to 0, and the whole 0.02 s frame ran after it: 0.02 / 0.5 =
    // 0.04.
    EXPECT_NEAR(m.normalizedTime(), 0.02f / 0.5f, 1e-5f);
}

TEST(AnimatorStateMachine, AnyStateTransitionIntoThePlayingStateIsMetWithoutARestart) {
    ClipSet clips;
    clips.Events("loop", 1, {}, true).Events("hit", 0.5f, {});
    AnimatorStateMachine m(Controller(kAnyStateController, clips));
    m.Update(0.3f);
    Drain(m);
    // The any-state transition to Idle does not have canTransitionToSelf, so it counts as
    // fulfilled: its trigger is used up, but the state is not entered again.
    m.SetTrigger("Idle");  // already idle
    m.Update(0.1f);
    EXPECT_EQ(Drain(m), Strings{});
    // 0.3 s and 0.1 s of a 1 s clip add up to 0.4, so the clip ran on without a jump.
    EXPECT_NEAR(m.normalizedTime(), 0.4f, 1e-5f);
    // ... and the trigger is gone, so it cannot cut the next action short.
    EXPECT_FALSE(m.GetBool("Idle"));
    m.SetTrigger("Hit");
    // Were the Idle trigger still waiting, the any-state transition could take the machine back
    // out of Hit.
    m.Update(0.1f);
    EXPECT_EQ(m.currentStateName(), "Hit");
}

// ---- exit time ----

TEST(AnimatorStateMachine, ExitTimeIsHonouredExactlyUnderEveryFrameTime) {
    ClipSet clips;
    // The punch's exit time of 0.75 is a share of its 0.4 s, so the switch is due at 0.3 s.
    // IdleStart at time 0 shows that the new state's first moment is not skipped when it is
    // entered within a frame.
    clips.Events("punch", 0.4f, {}).Events("idle", 2, {{0.0f, "IdleStart"}}, true);
    auto c = Controller(R"({"states": {
          "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 0.75, "duration": 0}]},
          "Idle": {"clip": "idle"}}})",
                        clips);
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        Drain(m);
        // Summed in double, so that adding up to 72 small frames does not use up the tolerance of
        // the checks below.
        double elapsed = 0;
        // Ends right after the frame that contains the switch. At 1/144 s that is frame 44, at
        // 0.3056 s, which leaves 0.0056 s for Idle.
        while (m.currentStateName() == "Punch") {
            m.Update(dt);
            elapsed += dt;
        }
        // The switch happened at 0.3 s inside the frame; the rest of the frame ran in Idle.
        EXPECT_NEAR(m.normalizedTime() * 2.0, elapsed - 0.3, 1e-4);
        // The time past 0.3 s is less than one frame, so the switch was not a frame late.
        EXPECT_LT(elapsed - 0.3, dt + 1e-5);
        EXPECT_EQ(Drain(m), (Strings{"enter:Idle", "exit:Punch", "event:IdleStart"}));
    }
}

TEST(AnimatorStateMachine, ExitTimeBelowOneRecursOnEveryPassOfALoop) {
    ClipSet clips;
    clips.Events("walk", 1, {}, true).Events("stop", 1, {});
    auto c = Controller(R"({"parameters": {"stop": "bool"}, "states": {
          "Walk": {"clip": "walk", "transitions": [{"to": "Stop", "when": ["stop"], "exitTime": 0.5, "duration": 0}]},
          "Stop": {"clip": "stop"}}})",
                        clips);
    AnimatorStateMachine m(c);
    // 0.2 s in, still before the exit point at 0.5 s.
    Play(m, 0.2f, 0.05f);
    m.SetBool("stop", true);  // before the exit point: waits for it
    // Up to 0.45 s: the condition holds, but the exit point has not been reached.
    Play(m, 0.25f, 0.05f);
    EXPECT_EQ(m.currentStateName(), "Walk");
    Play(m, 0.1f, 0.05f);
    EXPECT_EQ(m.currentStateName(), "Stop");
    EXPECT_NEAR(m.normalizedTime(), 0.05f, 1e-4f);  // entered at 0.5 s, 0.05 s ago

    // Set during the open part of a pass (after the exit point): taken at once.
    AnimatorStateMachine late(c);
    // 1.7 s is 0.7 into the second pass, past that pass's exit point. The condition became true
    // too late for the crossing itself, and the transition must not wait for 2.5 s.
    Play(late, 1.7f, 0.05f);
    late.SetBool("stop", true);
    late.Update(0.05f);
    EXPECT_EQ(late.currentStateName(), "Stop");
}

TEST(AnimatorStateMachine, ExitTimeAboveOneWaitsForThatManyPasses) {
    ClipSet clips;
    clips.Events("loop", 0.5f, {}, true);
    // 2.5 passes of a 0.5 s clip are 1.25 s. After 1.2 s the state must still be A, and after 1.3
    // s it must be B.
    auto c = Controller(R"({"states": {"A": {"clip": "loop", "transitions": [{"to": "B", "exitTime": 2.5, "duration": 0}]},
                                      "B": {"clip": "loop"}}})",
                        clips);
    AnimatorStateMachine m(c);
    Play(m, 1.2f, 0.1f);
    EXPECT_EQ(m.currentStateName(), "A");
    Play(m, 0.1f, 0.1f);
    EXPECT_EQ(m.currentStateName(), "B");
}

TEST(AnimatorStateMachine, StateSpeedScalesTimeAndExitTimes) {
    ClipSet clips;
    clips.Events("a", 1, {}).Events("b", 1, {});
    auto c = Controller(R"({"states": {"A": {"clip": "a", "speed": 2, "transitions": [{"to": "B", "exitTime": 1, "duration": 0}]},
                                      "B": {"clip": "b", "speed": 0}}})",
                        clips);
    AnimatorStateMachine m(c);
    // At speed 2, a quarter of a second covers half of the 1 s clip.
    m.Update(0.25f);
    EXPECT_NEAR(m.normalizedTime(), 0.5f, 1e-6f);
    // A reaches its end at 0.5 s of real time, so this frame goes 0.05 s beyond it and the switch
    // falls inside the frame.
    m.Update(0.3f);
    EXPECT_EQ(m.currentStateName(), "B");
    m.Update(5);
    EXPECT_EQ(m.normalizedTime(), 0);  // speed 0 holds
}

// ---- events ----

TEST(AnimatorStateMachine, LoopEventsFireOncePerPassInOrderUnderEveryFrameTime) {
    ClipSet clips;
    // Start at 0.01 s and End at 0.59 s lie close to either side of the seam between two passes,
    // where a careless wrap would lose or repeat them. The list is out of order, while the
    // expected log follows the times.
    clips.Events("run", 0.6f, {{0.45f, "StepR"}, {0.15f, "StepL"}, {0.01f, "Start"}, {0.59f, "End"}}, true);
    auto c = Controller(R"({"states": {"Run": {"clip": "run"}}})", clips);
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        Strings log;
        Play(m, 3.0f, dt, &log);  // exactly five passes
        // The machine is new and was not drained, so the log starts with the constructor's entry.
        // There is no exit in it: looping does not leave and re-enter the state.
        Strings expected{"enter:Run"};
        for (int pass = 0; pass < 5; ++pass)
            for (const char* e : {"event:Start", "event:StepL", "event:StepR", "event:End"}) expected.push_back(e);
        EXPECT_EQ(log, expected);
    }
}

TEST(AnimatorStateMachine, NonLoopingStateFiresEachEventOnceAndThenHolds) {
    ClipSet clips;
    // End lies exactly at the clip's length, so the last instant has to be counted in, and only
    // once, while the state goes on holding for another 1.5 s.
    clips.Events("attack", 0.5f, {{0.2f, "Check4Hit"}, {0.45f, "Ready"}, {0.5f, "End"}});
    auto c = Controller(R"({"states": {"Attack": {"clip": "attack"}}})", clips);
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        Strings log;
        Play(m, 2.0f, dt, &log);
        EXPECT_EQ(log, (Strings{"enter:Attack", "event:Check4Hit", "event:Ready", "event:End"}));
        // 2 s of a 0.5 s clip are four passes' worth of time; the limit of 3.9 leaves room for
        // rounding.
        EXPECT_GT(m.normalizedTime(), 3.9f);  // keeps counting while it holds
    }
}

TEST(AnimatorStateMachine, ALongFrameFiresEventsAndNoticesInTheOrderTheyHappen) {
    ClipSet clips;
    clips.Events("punch", 0.4f, {{0.1f, "Check4Hit"}, {0.3f, "Ready"}})
        .Events("idle", 1, {{0.1f, "Blink"}}, true);
    auto c = Controller(R"({"parameters": {"Punch": "trigger"}, "states": {
          "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch"], "duration": 0.05}]},
          "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.05}]}}})",
                        clips);
    AnimatorStateMachine m(c);
    Drain(m);
    m.SetTrigger("Punch");
    // The punch starts at 0 and its fade ends at 0.05 s, so Idle exits before Check4Hit at 0.1 s.
    // The exit time is 0.9 * 0.4 = 0.36 s, after Ready at 0.3 s. The second fade ends at 0.41 s,
    // so Punch exits before Blink, which comes 0.1 s into Idle, at 0.46 s. The frame ends at 0.66
    // s, long before a second Blink.
    m.Update(0.1f + 0.36f + 0.2f);  // one frame: the whole punch and the start of idle again
    EXPECT_EQ(Drain(m), (Strings{"enter:Punch", "exit:Idle", "event:Check4Hit", "event:Ready", "enter:Idle",
                                 "exit:Punch", "event:Blink"}));
}

TEST(AnimatorStateMachine, TheStateFadingOutFiresNoEvents) {
    ClipSet clips;
    clips.Events("attack", 1, {{0.5f, "Check4Hit"}}).Events("hit", 1, {});
    auto c = Controller(R"({"parameters": {"Hit": "trigger"}, "states": {
          "Attack": {"clip": "attack"}, "Hit": {"clip": "hit"}},
        "anyState": [{"to": "Hit", "when": ["Hit"], "duration": 0.3}]})",
                        clips);
    AnimatorStateMachine m(c);
    // Stops at 0.4 s, so that Check4Hit at 0.5 s would fall 0.1 s into the 0.3 s fade. The
    // outgoing attack still adds to the pose at that time, but its hit must not land.
    m.Update(0.4f);
    m.SetTrigger("Hit");
    Drain(m);
    Strings log;
    Play(m, 1.0f, 0.05f, &log);
    EXPECT_EQ(log, (Strings{"enter:Hit", "exit:Attack"}));
}

TEST(AnimatorStateMachine, EventsBeforeTheStartOffsetDoNotFire) {
    ClipSet clips;
    // One event before, one exactly at and one after the start offset of 0.5. The offset is a
    // share of the clip, and at a length of 1 s it is also the time in seconds.
    clips.Events("a", 1, {}, true).Events("b", 1, {{0.1f, "Early"}, {0.5f, "AtOffset"}, {0.7f, "Late"}});
    auto c = Controller(R"({"parameters": {"go": "trigger"}, "states": {
          "A": {"clip": "a", "transitions": [{"to": "B", "when": ["go"], "offset": 0.5, "duration": 0}]},
          "B": {"clip": "b"}}})",
                        clips);
    AnimatorStateMachine m(c);
    Drain(m);
    m.SetTrigger("go");
    Strings log;
    Play(m, 1.0f, 0.05f, &log);
    // The event exactly at the offset belongs to the part that is played; the one at 0.1 s was
    // skipped and is not made up for.
    EXPECT_EQ(log, (Strings{"enter:B", "exit:A", "event:AtOffset", "event:Late"}));
}

// ---- enter / exit ----

TEST(AnimatorStateMachine, EveryEnteredStateIsExitedOnceWhateverTheDriving) {
    ClipSet clips;
    clips.Events("loop", 0.7f, {}, true).Events("hit", 0.3f, {}).Events("attack", 0.5f, {});
    // The controller mixes timed fades, exit times, a restart of Hit and any-state interruptions,
    // so that random input can reach fades that are cut short by other fades.
    auto c = Controller(R"({"parameters": {"Hit": "trigger", "Idle": "trigger", "Walk": "bool", "Attack": "trigger"},
        "states": {
          "Idle": {"clip": "loop", "transitions": [{"to": "Walk", "when": ["Walk"], "duration": 0.2},
                                                   {"to": "Attack", "when": ["Attack"], "duration": 0.1}]},
          "Walk": {"clip": "loop", "transitions": [{"to": "Idle", "when": ["!Walk"], "duration": 0.2}]},
          "Attack": {"clip": "attack", "transitions": [{"to": "Idle", "exitTime": 0.8, "duration": 0.15}]},
          "Hit": {"clip": "hit", "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.1}]}},
        "anyState": [{"to": "Hit", "when": ["Hit"], "duration": 0.05, "canTransitionToSelf": true},
                     {"to": "Idle", "when": ["Idle"], "duration": 0.1}]})",
                        clips);
    // A fixed seed makes a failure repeatable. The generator is shared by all frame times, so each
    // of them sees different input.
    std::mt19937 rng(7);
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        // The states entered and not yet exited, oldest first. The loop does not drain beforehand,
        // so the constructor's entry into Idle is the first one in.
        std::vector<int> playing;
        std::vector<AnimatorNotice> notices;
        for (int frame = 0; frame < 2000; ++frame) {
            // Four of the twelve values do something, so about one frame in three changes an input
            // and fades have time to run between changes.
            switch (rng() % 12) {
                case 0: m.SetTrigger("Hit"); break;
                case 1: m.SetTrigger("Idle"); break;
                case 2: m.SetBool("Walk", !m.GetBool("Walk")); break;
                case 3: m.SetTrigger("Attack"); break;
                default: break;
            }
            m.Update(dt);
            notices.clear();
            m.TakeNotices(notices);
            for (const AnimatorNotice& n : notices) {
                if (n.kind == AnimatorNotice::Kind::StateEnter) playing.push_back(n.state);
                if (n.kind == AnimatorNotice::Kind::StateExit) {
                    // Searches from the front, because a restarted Hit is in the list twice and
                    // the older copy is the one that leaves.
                    auto it = std::find(playing.begin(), playing.end(), n.state);
                    ASSERT_NE(it, playing.end()) << "exit without enter at frame " << frame;
                    playing.erase(it);
                }
            }
            ASSERT_GE(playing.size(), 1u);
            // At most the state fading in and the one fading out. When a fade is interrupted, both
            // of its states must have exited by the end of the update.
            ASSERT_LE(playing.size(), 2u);
            ASSERT_EQ(playing.back(), m.currentState());
            // Two states are alive exactly while a fade has a living source. A fade that starts
            // from a frozen pose is in transition too, but its previousState() is -1 and only its
            // target is alive.
            ASSERT_EQ(playing.size() == 2, m.inTransition() && m.previousState() >= 0) << "frame " << frame;
        }
    }
}

TEST(AnimatorStateMachine, ZeroLengthFadeEntersThenExitsInTheSameUpdate) {
    ClipSet clips;
    clips.Events("a", 1, {}, true);
    auto c = Controller(R"({"parameters": {"go": "trigger"}, "states": {
          "A": {"clip": "a", "transitions": [{"to": "B", "when": ["go"], "duration": 0}]}, "B": {"clip": "a"}}})",
                        clips);
    AnimatorStateMachine m(c);
    // Constructing the machine already enters the first state, before any update.
    EXPECT_EQ(Drain(m), Strings{"enter:A"});
    m.SetTrigger("go");
    m.Update(0.01f);
    EXPECT_EQ(Drain(m), (Strings{"enter:B", "exit:A"}));
    // With a duration of 0 there is no fade left to report after the update.
    EXPECT_FALSE(m.inTransition());
}

TEST(AnimatorStateMachine, InstantTransitionCycleIsCutOffPerUpdate) {
    ClipSet clips;
    clips.Events("a", 1, {});
    // Both transitions are due at time 0 and take no time, so the two states could hand over to
    // each other without end inside one update.
    auto c = Controller(R"({"states": {
          "A": {"clip": "a", "transitions": [{"to": "B", "exitTime": 0, "duration": 0}]},
          "B": {"clip": "a", "transitions": [{"to": "A", "exitTime": 0, "duration": 0}]}}})",
                        clips);
    AnimatorStateMachine m(c);
    Drain(m);
    m.Update(0.1f);
    Strings log = Drain(m);
    // Each transition taken enters one of the two states, so the sum of the entries is the number
    // of transitions in this one update. It has to equal the limit exactly.
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter:A") + std::count(log.begin(), log.end(), "enter:B"),
              AnimatorStateMachine::kMaxTransitionsPerUpdate);
}

// ---- cross-fades ----

TEST(AnimatorStateMachine, CrossFadeWeightEasesOverAFixedDuration) {
    ClipSet clips;
    // Each clip holds one constant rotation, 0 or 90 degrees, so the angle of the blended pose
    // depends on the fade weight alone.
    clips.Add("zero", R"({"length": 1, "loop": true, "tracks": {"Spine": {"rotation": [[0, [0, 0, 0]]]}}})")
        .Add("ninety", R"({"length": 1, "loop": true, "tracks": {"Spine": {"rotation": [[0, [90, 0, 0]]]}}})");
    auto c = Controller(R"({"parameters": {"go": "trigger"}, "states": {
          "A": {"clip": "zero", "transitions": [{"to": "B", "when": ["go"], "duration": 0.2}]}, "B": {"clip": "ninety"}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("go");
    // A zero-length update takes the transition without spending any of the fade, so the steps
    // below start from progress 0.
    m.Update(0);
    ASSERT_TRUE(m.inTransition());
    // The weight follows 3p^2 - 2p^3 for progress p. At p = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, and at 0.75 it is 1.6875 - 0.84375 = 0.84375.
    struct Step {
        float dt, progress, weight;
    } steps[] = {{0.05f, 0.25f, 0.15625f}, {0.05f, 0.5f, 0.5f}, {0.05f, 0.75f, 0.84375f}, {0.05f, 1, 1}};
    Pose pose;
    for (const Step& s : steps) {
        m.Update(s.dt);
        EXPECT_NEAR(m.transitionProgress(), s.progress, 1e-5f);
        EXPECT_NEAR(m.crossFadeWeight(), s.weight, 1e-5f);
        m.SamplePose(pose);
        float angle = Quaternion::Angle(Quaternion::identity(), pose.bones[0].rotation);
        EXPECT_NEAR(angle, 90 * s.weight, 1.5f);  // normalised lerp is within a degree of the angle
    }
    // The fourth step completes the 0.2 s. Progress and weight still read 1 after the fade is
    // over.
    EXPECT_FALSE(m.inTransition());
}

TEST(AnimatorStateMachine, NormalisedFadeDurationIsAShareOfTheSourceState) {
    ClipSet clips;
    clips.Events("long", 2, {}, true).Events("b", 1, {}, true);
    auto c = Controller(R"({"parameters": {"go": "trigger"}, "states": {
          "A": {"clip": "long", "speed": 0.5, "transitions": [{"to": "B", "when": ["go"], "duration": 0.25, "fixedDuration": false}]},
          "B": {"clip": "b"}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("go");
    // Starts the fade at progress 0, so that the next update measures the fade alone.
    m.Update(0);
    m.Update(0.5f);  // source lasts 4 s, so the fade lasts 1 s
    EXPECT_NEAR(m.transitionProgress(), 0.5f, 1e-5f);
    m.Update(0.5f);
    EXPECT_FALSE(m.inTransition());
}

TEST(AnimatorStateMachine, InterruptedFadeStartsFromTheFrozenPose) {
    ClipSet clips;
    clips.Add("a", R"({"length": 1, "tracks": {"Spine": {"rotation": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}}})")
        .Add("b", R"({"length": 1, "tracks": {"Spine": {"rotation": [[0, [60, 0, 0]], [1, [60, 0, 0]]]}}})")
        .Add("c", R"({"length": 1, "tracks": {"Spine": {"rotation": [[0, [0, 80, 0]], [1, [0, 80, 0]]]}}})");
    auto c = Controller(R"({"parameters": {"toB": "trigger", "toC": "trigger"}, "states": {
          "A": {"clip": "a", "transitions": [{"to": "B", "when": ["toB"], "duration": 0.4}]},
          "B": {"clip": "b"}, "C": {"clip": "c"}},
        "anyState": [{"to": "C", "when": ["toC"], "duration": 0.4}]})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("toB");
    // Halfway through the 0.4 s fade from A to B, so the pose is a mixture that neither clip could
    // give by itself.
    m.Update(0.2f);
    Drain(m);
    Pose before, after;
    m.SamplePose(before);
    m.SetTrigger("toC");
    // With no time passing, the new fade has started but has weight 0. The pose must therefore
    // equal the one sampled before the interruption.
    m.Update(0);
    // Both states of the broken fade leave at once, the older one first. What they last showed
    // lives on only as a frozen pose.
    EXPECT_EQ(Drain(m), (Strings{"enter:C", "exit:A", "exit:B"}));
    EXPECT_TRUE(m.inTransition());
    // -1 says that the fade comes from a frozen pose and not from a state.
    EXPECT_EQ(m.previousState(), -1);
    m.SamplePose(after);
    EXPECT_LT(Quaternion::Angle(before.bones[0].rotation, after.bones[0].rotation), 0.01f);
    // The full length of the second fade, after which nothing of the frozen pose may remain.
    m.Update(0.4f);
    m.SamplePose(after);
    EXPECT_LT(Quaternion::Angle(after.bones[0].rotation, Quaternion::Euler(0, 80, 0)), 0.01f);
    EXPECT_EQ(Drain(m), Strings{});  // the frozen pose is nobody's exit
}

// ---- root motion ----

const char* kLungeClip = R"({"length": 1, "tracks": {"Hips": {"position": [[0, [0, 0, 0], "linear"], [1, [0, 0.2, 1.5]]]}}})";

TEST(AnimatorStateMachine, RootMotionAddsUpToTheClipsTravelUnderEveryFrameTime) {
    ClipSet clips;
    clips.Add("lunge", kLungeClip);
    auto c = Controller(R"({"states": {"Lunge": {"clip": "lunge"}}})", clips);
    for (float dt : kFrameTimes) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        // Extraction decides what the pose shows: with it on, the horizontal travel is taken out
        // of the hips and is to be applied from rootMotionDelta() instead.
        m.SetExtractRootMotion(true);
        Vector3 total;
        // Runs half a second past the end of the 1 s clip. It does not loop, so those frames must
        // add nothing to the total.
        for (float t = 0; t < 1.5f; t += dt) {
            m.Update(dt);
            total += m.rootMotionDelta();
            // Height is not part of root motion. The clip's rise of 0.2 stays in the pose, as
            // checked below.
            EXPECT_EQ(m.rootMotionDelta().y, 0);
        }
        // The sum of the frame deltas has to equal the clip's travel, even though the last moving
        // frame may end beyond the clip.
        EXPECT_NEAR(total.z, 1.5f, 1e-4f);
        EXPECT_NEAR(total.x, 0, 1e-6f);
        // The pose keeps the hips at the clip's start, except for the height.
        Pose pose;
        m.SamplePose(pose);
        EXPECT_NEAR(pose.bones[0].position.z, 0, 1e-6f);
        EXPECT_NEAR(pose.bones[0].position.y, 0.2f, 1e-6f);
    }
}

TEST(AnimatorStateMachine, LoopingRootMotionAccumulatesWholePasses) {
    ClipSet clips;
    clips.Add("walk", R"({"length": 1, "loop": true,
        "tracks": {"Hips": {"position": [[0, [0, 0, 0], "linear"], [1, [0, 0, 1], "linear"]]}}})");
    auto c = Controller(R"({"states": {"Walk": {"clip": "walk"}}})", clips);
    AnimatorStateMachine m(c);
    Vector3 total;
    // 25 frames of 0.1 s are two and a half passes.
    for (int i = 0; i < 25; ++i) {
        m.Update(0.1f);
        total += m.rootMotionDelta();
    }
    // Each pass moves on by 1, so the total is 2.5. Taking the difference of two positions across
    // the seam would subtract a pass's travel instead of adding it.
    EXPECT_NEAR(total.z, 2.5f, 1e-4f);
    // Without extraction the pose shows the travel within the pass.
    Pose pose;
    m.SamplePose(pose);
    // Extraction was not switched on, so the deltas above were reported while the pose kept the
    // travel as well: half a pass is 0.5. A caller should use one or the other.
    EXPECT_NEAR(pose.bones[0].position.z, 0.5f, 1e-4f);
}

TEST(AnimatorStateMachine, RootMotionIsBlendedDuringAFade) {
    ClipSet clips;
    clips.Add("lunge", kLungeClip).Events("stand", 1, {}, true);
    auto c = Controller(R"({"parameters": {"go": "trigger"}, "states": {
          "Stand": {"clip": "stand", "transitions": [{"to": "Lunge", "when": ["go"], "duration": 0.5}]},
          "Lunge": {"clip": "lunge"}}})",
                        clips);
    AnimatorStateMachine m(c);
    m.SetTrigger("go");
    Vector3 total;
    // 100 frames of 0.01 s play the lunge once, with the fade taking the first half second.
    for (int i = 0; i < 100; ++i) {
        m.Update(0.01f);
        total += m.rootMotionDelta();
    }
    // Full weight would give 1.5; the fade-in keeps part of the first half second.
    EXPECT_GT(total.z, 1.0f);
    // The standing clip has no travel. The weight averages one half over the fade, so the first
    // 0.5 s gives about 0.375 instead of 0.75, and with the second half the total is about 1.125.
    EXPECT_LT(total.z, 1.45f);
}

// ---- robustness ----

TEST(AnimatorStateMachine, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    ClipSet clips;
    clips.Events("a", 1, {}, true);
    AnimatorStateMachine m(Controller(R"({"parameters": {"speed": "float"}, "states": {"A": {"clip": "a"}}})", clips));
    LogCapture log;
    EXPECT_FALSE(m.SetBool("missing", true));
    EXPECT_FALSE(m.SetBool("missing", true));
    // The parameter exists but is a float, so setting it as a bool is refused like an unknown
    // name, and its value stays at 0.
    EXPECT_FALSE(m.SetBool("speed", true));
    EXPECT_FALSE(m.GetBool("missing"));
    EXPECT_EQ(m.GetFloat("speed"), 0);
    // Two lines for four bad calls: one for "missing", which is set twice and read once, and one
    // for "speed".
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("has no bool parameter 'missing'"));
}

TEST(AnimatorStateMachine, BadFrameTimesDoNotMoveTime) {
    ClipSet clips;
    clips.Events("a", 1, {}, true);
    AnimatorStateMachine m(Controller(R"({"states": {"A": {"clip": "a"}}})", clips));
    m.Update(0.25f);
    // Negative, not a number and infinite: none may move the clip or leave it at a time from which
    // it cannot go on.
    for (float bad : {-1.0f, NAN, INFINITY}) m.Update(bad);
    EXPECT_NEAR(m.normalizedTime(), 0.25f, 1e-6f);
}

TEST(AnimatorStateMachine, PlaySwitchesAtOnce) {
    ClipSet clips;
    clips.Events("a", 1, {}, true).Events("b", 2, {{0.5f, "Half"}});
    AnimatorStateMachine m(Controller(R"({"states": {"A": {"clip": "a"}, "B": {"clip": "b"}}})", clips));
    Drain(m);
    // The second argument is a share of the clip: 0.25 of 2 s starts B at 0.5 s.
    m.Play(1, 0.25f);
    // Play switches without a fade and without waiting for an update. The event at the start
    // position is not sent yet; the next update delivers it.
    EXPECT_EQ(Drain(m), (Strings{"enter:B", "exit:A"}));
    EXPECT_EQ(m.currentStateName(), "B");
    m.Update(0.1f);
    EXPECT_EQ(Drain(m), Strings{"event:Half"});  // 0.5 s is exactly where it started
}

}  // namespace
}  // namespace engine
