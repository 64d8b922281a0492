// The game's own clip library and controllers: they load, use only the bones, events and
// parameters the game knows, and play the way the fighting logic relies on.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AnimTestSupport.h"
#include "platform/anim/HumanoidBones.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

using animtest::Drain;
using Strings = std::vector<std::string>;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A test that must
// stop when a controller is absent asserts on the result itself.
std::shared_ptr<const AnimatorController> Load(const std::string& name) {
    auto c = Resources::Load<AnimatorController>(name);
    EXPECT_TRUE(c) << name;
    return c;
}

TEST(AnimationAssets, EveryClipAndControllerLoads) {
    // Capturing starts before the first load, so the final check also catches a file that loads
    // but logs a complaint.
    LogCapture log;
    auto clips = Resources::List<AnimationClip>();
    auto controllers = Resources::List<AnimatorController>();
    // A lower bound guards against an empty listing, with which the loading loops below would pass
    // without checking a single clip.
    EXPECT_GE(clips.size(), 40u);
    for (const char* expected : {"player", "enemy", "contestant", "doll"})
        EXPECT_NE(std::find(controllers.begin(), controllers.end(), expected), controllers.end()) << expected;
    for (const std::string& name : clips) EXPECT_TRUE(Resources::Load<AnimationClip>(name)) << name;
    for (const std::string& name : controllers) EXPECT_TRUE(Resources::Load<AnimatorController>(name)) << name;
    EXPECT_EQ(log.Lines(), Strings{});
}

TEST(AnimationAssets, ClipsKeyOnlyHumanoidBonesAndCallKnownEvents) {
    // Operation -> argument kind the receiving component takes.
    const std::map<std::string, AnimationEventArgument::Kind> known = {
        {"Check4Hit", AnimationEventArgument::Kind::None},      {"Ready", AnimationEventArgument::Kind::None},
        {"PlaySFX", AnimationEventArgument::Kind::String},      {"CamShake", AnimationEventArgument::Kind::Float},
        {"SpawnProjectile", AnimationEventArgument::Kind::String}};
    for (const std::string& name : Resources::List<AnimationClip>()) {
        auto clip = Resources::Load<AnimationClip>(name);
        ASSERT_TRUE(clip) << name;
        for (const BoneTrack& t : clip->tracks()) EXPECT_TRUE(HumanoidBones::IsBone(t.bone)) << name << ": " << t.bone;
        for (const AnimationEvent& e : clip->events()) {
            auto it = known.find(e.function);
            // This has to stop the test, because the next line reads through the iterator. The
            // argument kind matters as much as the name: a CamShake carrying a string fails
            // although CamShake is known.
            ASSERT_NE(it, known.end()) << name << ": " << e.function;
            EXPECT_EQ(e.argument.kind, it->second) << name << ": " << e.function;
        }
    }
}

// An event after the point where a state always leaves never fires (the state fading out
// fires none), so it would be a silent fault of the content.
TEST(AnimationAssets, EveryEventComesBeforeItsStateLeaves) {
    for (const std::string& name : Resources::List<AnimatorController>()) {
        auto c = Load(name);
        for (const AnimatorState& s : c->states) {
            if (!s.clip) continue;
            // A looping state has no end of its own, so only a transition can bound it. For a
            // state 1.2 s long with an unconditional exit at 0.75, leave is 0.9 s, and an event at
            // 1.0 s fails.
            float leave = s.loop ? INFINITY : s.length();
            // Transitions with conditions are left out because they may never be taken; only those
            // that fire on time alone are sure to end the state.
            for (const AnimatorTransition& t : s.transitions)
                if (t.hasExitTime && t.conditions.empty()) leave = std::min(leave, t.exitTime * s.length());
            for (const AnimationEvent& e : s.clip->events())
                EXPECT_LE(e.time, leave) << name << "/" << s.name << ": " << e.function;
        }
    }
}

// Attacks: the swing is heard (a blow that misses makes no other sound), the blow lands, then
// the unit is told it may act again.
TEST(AnimationAssets, AttackClipsSwingAudiblyHitOnceAndThenReportReady) {
    int attacks = 0;
    for (const std::string& name : Resources::List<AnimationClip>()) {
        auto clip = Resources::Load<AnimationClip>(name);
        // The value -1 marks an event that was not found, so a missing Ready fails the comparison
        // with hit and a missing sound fails the check against 0.
        float hit = -1, ready = -1, swing = -1;
        int hits = 0;
        for (const AnimationEvent& e : clip->events()) {
            if (e.function == "Check4Hit") hit = e.time, ++hits;
            if (e.function == "Ready") ready = e.time;
            // Only the first sound counts as the swing, so a later sound in the same clip cannot
            // hide a silent start.
            if (e.function == "PlaySFX" && swing < 0) swing = e.time;
        }
        // A clip counts as an attack only if it carries Check4Hit; idles, walks and the like are
        // not held to these rules.
        if (hits == 0) continue;
        ++attacks;
        EXPECT_EQ(hits, 1) << name;
        EXPECT_GE(swing, 0.0f) << name << ": the swing plays no sound";
        EXPECT_LE(swing, hit) << name << ": the swing is heard only after the blow";
        EXPECT_GT(ready, hit) << name;
        // For a clip of 0.5 s, Ready has to come after 0.3 s.
        EXPECT_GT(ready, clip->length() * 0.6f) << name << ": Ready should come near the end";
        EXPECT_GT(hit, 0.05f) << name << ": an attack needs a wind-up before its impact frame";
    }
    EXPECT_GE(attacks, 13);  // ten of the player's, three of the enemies'
}

TEST(AnimationAssets, ControllersOfferTheParametersTheGameSets) {
    using P = AnimatorParameterType;
    // The type is checked along with the name because the controllers differ: Defend and Death are
    // Bool for the player but Trigger for the enemy. Case counts too, as the player has fin and
    // the contestant Fin.
    struct Expect {
        const char* controller;
        std::vector<std::pair<const char*, P>> parameters;
    } expectations[] = {
        {"player",
         {{"isGrounded", P::Bool}, {"Falling", P::Bool}, {"Run", P::Bool}, {"MovementSpeed", P::Float},
          {"JumpInProgress", P::Bool}, {"JumpUp", P::Trigger}, {"JumpKickActive", P::Bool}, {"Defend", P::Bool},
          {"Hit1", P::Trigger}, {"Hit2", P::Trigger}, {"KnockDown_Up", P::Trigger}, {"KnockDown_Down", P::Trigger},
          {"KnockDown_End", P::Trigger}, {"StandUp", P::Trigger}, {"Pickup", P::Trigger}, {"Death", P::Bool},
          {"fin", P::Bool}, {"IsWalking", P::Bool}}},
        {"enemy",
         {{"MovementSpeed", P::Float}, {"Defend", P::Trigger}, {"Hit1", P::Trigger}, {"Hit2", P::Trigger},
          {"KnockDown_Up", P::Trigger}, {"KnockDown_Down", P::Trigger}, {"KnockDown_End", P::Trigger},
          {"StandUp", P::Trigger}, {"Death", P::Trigger}, {"isDead", P::Bool}, {"GroundHit", P::Trigger},
          {"Idle", P::Trigger}}},
        {"contestant", {{"IsWalking", P::Bool}, {"Death", P::Bool}, {"Fin", P::Bool}}},
    };
    for (const Expect& e : expectations) {
        auto c = Load(e.controller);
        ASSERT_TRUE(c);
        for (auto [name, type] : e.parameters) {
            int i = c->FindParameter(name);
            ASSERT_GE(i, 0) << e.controller << ": " << name;
            EXPECT_EQ(c->parameters[i].type, type) << e.controller << ": " << name;
        }
    }
}

TEST(AnimationAssets, EveryStateCanBeReached) {
    for (const std::string& name : Resources::List<AnimatorController>()) {
        auto c = Load(name);
        // A search over the transition graph, starting from the entry state and from every target
        // of an any-state transition. Conditions are ignored, so this proves that a path exists,
        // not that play can satisfy it.
        std::set<int> seen{c->entryState};
        std::vector<int> open{c->entryState};
        for (const AnimatorTransition& t : c->anyStateTransitions)
            if (seen.insert(t.destination).second) open.push_back(t.destination);
        // A state is pushed only when its insertion into seen succeeds, so it is expanded once and
        // cycles such as Idle to Walk and back come to an end.
        while (!open.empty()) {
            int s = open.back();
            open.pop_back();
            for (const AnimatorTransition& t : c->states[s].transitions)
                if (seen.insert(t.destination).second) open.push_back(t.destination);
        }
        for (size_t s = 0; s < c->states.size(); ++s) EXPECT_TRUE(seen.count(static_cast<int>(s))) << name << "/" << c->states[s].name;
    }
}

// ---- the controllers played the way the game drives them ----

std::vector<std::string> Events(AnimatorStateMachine& m, float seconds, float dt) {
    // Plays the machine for a stretch of time and returns the names of the events fired, in order.
    // State changes are dropped, and so are sounds, so that the expected lists hold only what the
    // fighting logic acts on.
    std::vector<std::string> out;
    // The frame count is rounded, because float division can land just under a whole number: 0.45
    // s at 1/60 must give 27 frames, and truncation could give 26.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) {
        m.Update(dt);
        // Draining after each update keeps the order across frames. The prefix "event:" is six
        // characters long, so substr(6) leaves the bare function name.
        for (const std::string& s : Drain(m))
            if (s.rfind("event:", 0) == 0 && s != "event:PlaySFX") out.push_back(s.substr(6));
    }
    return out;
}

TEST(AnimationAssets, PlayerComboLandsEveryBlowUnderEveryFrameTime) {
    auto c = Load("player");
    // The frame times run from very short to 0.1 s, where one update covers a large part of a
    // blow. No event may be skipped or fired twice at either end.
    for (float dt : {1.0f / 240, 1.0f / 60, 1.0f / 30, 1.0f / 10}) {
        SCOPED_TRACE(dt);
        AnimatorStateMachine m(c);
        Strings log;
        // Each step is triggered when the previous one reports Ready, as the combat logic does.
        m.SetTrigger("Punch1");
        for (const char* next : {"Punch2", "Punch3", ""}) {
            Strings got;
            // Advances a single frame per turn, so that the next punch is triggered right after
            // the frame that reported Ready, while the combo is still open.
            while (std::find(got.begin(), got.end(), "Ready") == got.end() && got.size() < 10) {
                Strings e = Events(m, dt, dt);
                got.insert(got.end(), e.begin(), e.end());
            }
            log.insert(log.end(), got.begin(), got.end());
            // The empty string marks the last blow: nothing follows it, and the machine is left to
            // find its own way back to Idle.
            if (*next) m.SetTrigger(next);
        }
        EXPECT_EQ(log, (Strings{"Check4Hit", "Ready", "Check4Hit", "Ready", "Check4Hit", "Ready"}));
        Events(m, 1.0f, dt);
        EXPECT_EQ(m.currentStateName(), "Idle");
    }
}

TEST(AnimationAssets, PlayerLocomotionFollowsTheMovementParameters) {
    auto c = Load("player");
    AnimatorStateMachine m(c);
    // The steps form one continuous run, each starting from the state and parameters the previous
    // one left, so their order matters. Most play for 0.6 s to let the change settle. Land gets
    // only 0.1 s because it passes on to Idle by itself, which the next step, with nothing to set,
    // confirms.
    struct Step {
        std::function<void()> set;
        const char* state;
        float seconds = 0.6f;
    } steps[] = {
        {[&] { m.SetFloat("MovementSpeed", 3); }, "Walk"},
        {[&] { m.SetBool("Run", true); m.SetFloat("MovementSpeed", 6); }, "Run"},
        {[&] { m.SetBool("Run", false); m.SetFloat("MovementSpeed", 0); }, "Idle"},
        {[&] { m.SetTrigger("JumpUp"); m.SetBool("JumpInProgress", true); m.SetBool("isGrounded", false); }, "JumpUp"},
        {[&] { m.SetBool("Falling", true); }, "Fall"},
        {[&] { m.SetBool("isGrounded", true); m.SetBool("Falling", false); m.SetBool("JumpInProgress", false); }, "Land", 0.1f},
        {[] {}, "Idle"},
        {[&] { m.SetBool("Defend", true); }, "Defend"},
        {[&] { m.SetBool("Defend", false); m.SetBool("IsWalking", true); }, "Walk"},
        {[&] { m.SetBool("IsWalking", false); m.SetBool("fin", true); }, "Victory"},
    };
    for (const Step& s : steps) {
        s.set();
        Events(m, s.seconds, 1.0f / 60);
        EXPECT_EQ(m.currentStateName(), s.state);
    }
}

TEST(AnimationAssets, PlayerKnockdownSequenceAndDeathIsFinal) {
    auto c = Load("player");
    AnimatorStateMachine m(c);
    // Each trigger continues from the state before it, so the order is part of the test. After 0.3
    // s the new state must have been entered and must not yet have been left.
    for (auto [trigger, state] : {std::pair{"KnockDown_Up", "KnockDownUp"}, {"KnockDown_Down", "KnockDownDown"},
                                  {"KnockDown_End", "KnockDownEnd"}, {"StandUp", "StandUp"}}) {
        m.SetTrigger(trigger);
        Events(m, 0.3f, 1.0f / 60);
        EXPECT_EQ(m.currentStateName(), state);
    }
    // No trigger is set here: StandUp has to return to Idle when it has played out.
    Events(m, 1.0f, 1.0f / 60);
    EXPECT_EQ(m.currentStateName(), "Idle");
    m.SetBool("Death", true);
    Events(m, 0.5f, 1.0f / 60);
    EXPECT_EQ(m.currentStateName(), "Death");
    // The hits, the punch, the jump and the pickup are all requested at once, with fin added on
    // top. A whole second of play must take none of them.
    for (const char* t : {"Hit1", "Punch1", "KnockDown_Up", "JumpUp", "Pickup"}) m.SetTrigger(t);
    m.SetBool("fin", true);
    Events(m, 1.0f, 1.0f / 60);
    EXPECT_EQ(m.currentStateName(), "Death");
}

TEST(AnimationAssets, DeadEnemyStaysDownThoughItIsToldToIdleEveryFrame) {
    auto c = Load("enemy");
    // An enemy can die in two ways. One on its feet gets the Death trigger and ends in Death; one
    // already on the ground gets GroundHit and must end lying in KnockDownEnd.
    for (bool lying : {false, true}) {
        SCOPED_TRACE(lying);
        AnimatorStateMachine m(c);
        if (lying) {
            for (const char* t : {"KnockDown_Up", "KnockDown_Down", "KnockDown_End"}) {
                m.SetTrigger(t);
                Events(m, 0.3f, 1.0f / 60);
            }
            // Stops here if the enemy is not on the ground, since the rest of the lying case would
            // then test something else.
            ASSERT_EQ(m.currentStateName(), "KnockDownEnd");
        }
        m.SetBool("isDead", true);
        m.SetTrigger(lying ? "GroundHit" : "Death");
        // The 120 frames make 2 s, long enough for the reaction to play out and for a wrongly
        // accepted Idle to show.
        for (int frame = 0; frame < 120; ++frame) {
            m.SetTrigger("Idle");  // what the decision loop does for a dead enemy
            m.SetFloat("MovementSpeed", 0);
            Events(m, 1.0f / 60, 1.0f / 60);
        }
        EXPECT_EQ(m.currentStateName(), lying ? "KnockDownEnd" : "Death");
    }
}

TEST(AnimationAssets, EnemyReadyReturnsToIdleFromEveryAction) {
    auto c = Load("enemy");
    // Each of these states has the same name as its trigger, so one string serves both to start
    // the action and to check it.
    for (const char* action : {"Punch", "Kick", "Slam", "Jab", "HighKick", "Uppercut", "Defend", "Hit1", "Hit2"}) {
        SCOPED_TRACE(action);
        AnimatorStateMachine m(c);
        m.SetTrigger(action);
        Events(m, 0.1f, 1.0f / 60);
        EXPECT_EQ(m.currentStateName(), action);
        m.SetTrigger("Idle");
        // Three frames are enough for the return, so Idle must cut the action short and not wait
        // for its clip to end.
        Events(m, 0.05f, 1.0f / 60);
        EXPECT_EQ(m.currentStateName(), "Idle");
        // A Ready while already idle is met, not kept for later: the next attack plays out.
        m.SetTrigger("Idle");
        Events(m, 0.05f, 1.0f / 60);
        m.SetTrigger("Punch");
        // Within these 27 frames the blow lands but Ready has not yet come, so Check4Hit stands
        // alone. An Idle trigger left over from before would have ended the punch early and failed
        // the state check.
        Strings e = Events(m, 0.45f, 1.0f / 60);
        EXPECT_EQ(m.currentStateName(), "Punch");
        EXPECT_EQ(e, Strings{"Check4Hit"});
    }
}

TEST(AnimationAssets, ContestantFinishesAndCanStillBeEliminated) {
    auto c = Load("contestant");
    AnimatorStateMachine m(c);
    m.SetBool("IsWalking", true);
    Events(m, 0.5f, 1.0f / 30);
    EXPECT_EQ(m.currentStateName(), "Walk");
    // IsWalking is still true here, so finishing has to win over walking.
    m.SetBool("Fin", true);
    Events(m, 0.5f, 1.0f / 30);
    EXPECT_EQ(m.currentStateName(), "Fin");
    // Fin stays true while Death is set, so Death must be able to interrupt the finish.
    m.SetBool("Death", true);
    m.SetBool("IsWalking", false);
    Events(m, 0.5f, 1.0f / 30);
    EXPECT_EQ(m.currentStateName(), "Death");
}

}  // namespace
}  // namespace engine
