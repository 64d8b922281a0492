/*
 * Tests how JSON text becomes animation clips, pose libraries and animator controllers. The clip
 * tests parse a literal, look up a bone's track and evaluate its curves at key times, so the
 * expected values can be read straight from the JSON. The controller tests first register clips in
 * a ClipSet and then parse against it, because a controller's states refer to clips by name. The
 * two tables of faulty documents compare error text, so rewording a parser message means changing
 * its row as well.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace engine {
namespace {

using animtest::ClipSet;

// A load that failed is reported here with its error text. The check is EXPECT and not ASSERT
// because ASSERT returns without a value, which a function returning a reference cannot do. The
// reference leads into what the result holds, so callers keep the result in a named local for as
// long as they use the clip.
const AnimationClip& Clip(const AnimLoadResult<AnimationClip>& r) {
    EXPECT_TRUE(r) << r.error;
    return *r.value;
}

// Gives null when no track has that bone. The address is that of the element in the clip's own
// array, which is what lets the first test subtract tracks().data() to turn it into an index.
const BoneTrack* Track(const AnimationClip& c, const std::string& bone) {
    for (const BoneTrack& t : c.tracks())
        if (t.bone == bone) return &t;
    return nullptr;
}

// Comparing by angle lets a test state a single tolerance and write the expected rotation as the
// same Euler triple, in degrees, that the JSON uses.
float AngleTo(Quaternion q, Vector3 euler) { return Quaternion::Angle(q, Quaternion::Euler(euler)); }

TEST(AnimationJson, TracksEventsAndInterpolationAreRead) {
    // The events are listed at 0.3, 0.2, 0.2 and 0.1, so a parser that kept file order would fail
    // below, and the two at 0.2 show whether ties keep their order. Between them they cover an
    // event with no argument, a string, a float and an int.
    auto r = ParseAnimationClip(R"({"length": 0.5, "loop": false,
        "tracks": {"RightUpperArm": {"rotation": [[0, [0, 0, 0]], [0.2, [-90, 0, 0], "linear"], [0.5, [-90, 0, 0], "step"]]},
                   "Hips": {"position": [[0, [0, 0, 0]], [0.5, [0, 0, 0.4]]]}},
        "events": [{"t": 0.3, "function": "Ready"}, {"t": 0.2, "function": "PlaySFX", "string": "Whoosh"},
                   {"t": 0.2, "function": "CamShake", "float": 0.25}, {"t": 0.1, "function": "Spawn", "int": 3}]})",
                                "player/Punch");
    const AnimationClip& c = Clip(r);
    EXPECT_EQ(c.name(), "player/Punch");
    EXPECT_FLOAT_EQ(c.length(), 0.5f);
    ASSERT_NE(Track(c, "RightUpperArm"), nullptr);
    // 0.2 is the time of the second key, so its -90 is reached exactly.
    EXPECT_LT(AngleTo(Track(c, "RightUpperArm")->rotation.Evaluate(0.2f), {-90, 0, 0}), 0.01f);
    // A bone with rotation keys only has an empty position curve, not one filled with zeros.
    EXPECT_TRUE(Track(c, "RightUpperArm")->position.empty());
    // The JSON has no rootBone, and Hips is still taken as the root. rootTrack() is an index into
    // tracks(), hence the pointer difference.
    EXPECT_EQ(c.rootTrack(), static_cast<int>(Track(c, "Hips") - c.tracks().data()));
    // The last Hips key lies at the clip's end, so the offset there is the full 0.4 of travel.
    EXPECT_NEAR(c.RootOffset(0.5f).z, 0.4f, 1e-6f);
    // Events come sorted by time, equal times in file order, with their arguments.
    ASSERT_EQ(c.events().size(), 4u);
    EXPECT_EQ(c.events()[0].function, "Spawn");
    EXPECT_EQ(c.events()[0].argument.kind, AnimationEventArgument::Kind::Int);
    EXPECT_EQ(c.events()[0].argument.intValue, 3);
    // After sorting, the list is Spawn at 0.1, PlaySFX and CamShake at 0.2, and Ready at 0.3, so
    // index 1 is the string event.
    EXPECT_EQ(c.events()[1].argument.stringValue, "Whoosh");
    EXPECT_EQ(c.events()[2].argument.floatValue, 0.25f);
    EXPECT_EQ(c.events()[3].argument.kind, AnimationEventArgument::Kind::None);
}

TEST(AnimationJson, PoseKeysKeyEveryBoneTheyMentionAndRestTheOthers) {
    auto library = ParsePoseLibrary(R"({"poses": {
        "Guard": {"RightUpperArm": [-40, 0, 10], "RightLowerArm": [-110, 0, 0], "Hips": {"position": [0, -0.05, 0]}},
        "Extend": {"base": "Guard", "RightUpperArm": [-90, 0, 0], "RightLowerArm": [0, 0, 0]}}})",
                                    "humanoid");
    ASSERT_TRUE(library) << library.error;
    // Knows a single library by name and answers other names with an error. It captures the parsed
    // result by reference and hands out copies, so the library has to be loaded before a clip is
    // parsed with it; the ASSERT above stops the test otherwise.
    PoseLibraryResolver resolve = [&](std::string_view n) {
        AnimLoadResult<PoseLibrary> r;
        if (n == "humanoid") r = library;
        else r.error = "no such library";
        return r;
    };
    // Guard and Extend come from the library and Windup from the clip itself, with a library pose
    // as its base. The keys place Guard at 0, Windup at 0.1, Extend at 0.2 and Guard again at 0.4.
    auto r = ParseAnimationClip(R"({"length": 0.4, "poseLibrary": "humanoid",
        "poses": {"Windup": {"base": "Guard", "Chest": [0, -30, 0]}},
        "keys": [{"t": 0, "pose": "Guard"}, {"t": 0.1, "pose": "Windup", "i": "flat"},
                 {"t": 0.2, "pose": "Extend", "bones": {"Head": [10, 0, 0]}}, {"t": 0.4, "pose": "Guard"}]})",
                                "p", resolve);
    const AnimationClip& c = Clip(r);
    // Chest is keyed by one pose only; at the others it is in the bind pose.
    EXPECT_LT(AngleTo(Track(c, "Chest")->rotation.Evaluate(0.1f), {0, -30, 0}), 0.01f);
    // Extend, the pose at 0.2, does not mention Chest, so the bone gets a rest key there instead
    // of keeping Windup's -30.
    EXPECT_LT(AngleTo(Track(c, "Chest")->rotation.Evaluate(0.2f), {0, 0, 0}), 0.01f);
    // Head is in none of the poses. The key at 0.2 adds it through its own "bones", and the other
    // keys then have to rest it, as the check at 0.4 shows.
    EXPECT_LT(AngleTo(Track(c, "Head")->rotation.Evaluate(0.2f), {10, 0, 0}), 0.01f);
    EXPECT_LT(AngleTo(Track(c, "Head")->rotation.Evaluate(0.4f), {0, 0, 0}), 0.01f);
    // A base pose's bones carry over unless overridden.
    EXPECT_LT(AngleTo(Track(c, "RightUpperArm")->rotation.Evaluate(0.2f), {-90, 0, 0}), 0.01f);
    // Extend gives no Hips of its own, so the -0.05 is inherited from its base, Guard.
    EXPECT_NEAR(Track(c, "Hips")->position.Evaluate(0.2f).y, -0.05f, 1e-6f);
    // Being keyed in a pose adds only the kind of curve the pose gives: Chest has rotations and
    // therefore no position keys.
    EXPECT_TRUE(Track(c, "Chest")->position.empty());
}

// Each row is a document with one fault and a fragment the error must contain. Where the fragment
// has a path such as tracks.Head.rotation[0], it also fixes how the place is written: field names
// joined by dots, list items by a zero-based index.
TEST(AnimationJson, ClipFaultsNameTheirPlace) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"loop": true})", "missing field 'length'"},
        {R"({"length": 0})", "length: must be > 0"},
        {R"({"length": 1, "lenght": 2})", "unknown field 'lenght'"},
        {R"({"length": 1, "tracks": {"Head": {"rotation": [[2, [0, 0, 0]]]}}})", "tracks.Head.rotation[0]: key time outside the clip"},
        {R"({"length": 1, "tracks": {"Head": {"rotation": [[0, [0, 0]]]}}})", "tracks.Head.rotation[0]: expected [x, y, z]"},
        {R"({"length": 1, "tracks": {"Head": {"rotation": [[0, [0, 0, 0], "bouncy"]]}}})", "unknown interpolation 'bouncy'"},
        {R"({"length": 1, "events": [{"t": 0.5}]})", "events[0]: missing field 'function'"},
        {R"({"length": 1, "events": [{"t": 0.5, "function": "A", "int": 1, "string": "x"}]})", "at most one argument"},
        {R"({"length": 1, "events": [{"t": 1.5, "function": "A"}]})", "event time outside the clip"},
        {R"({"length": 1, "keys": [{"t": 0, "pose": "Nope"}]})", "keys[0].pose: unknown pose 'Nope'"},
        {R"({"length": 1, "poses": {"A": {"base": "B"}, "B": {"base": "A"}}})", "cycle"},
        {R"({"length": 1, "keys": [{"t": 0, "bones": {"Head": [1, 2, 3]}}], "tracks": {"Head": {"rotation": [[0, [0, 0, 0]]]}}})",
         "rotation is keyed both by pose keys and by this track"},
        {R"({"length": 1, "poseLibrary": "humanoid"})", "no pose libraries are available here"},
        {R"({"length": 1,)", "parse error"},
    };
    for (const Case& c : cases) {
        // No pose library resolver is passed, which is what the row naming the library "humanoid"
        // depends on.
        auto r = ParseAnimationClip(c.json, "clips/x");
        EXPECT_FALSE(r) << c.json;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // rfind with position 0 can match only at the start, so this is a prefix test: the error
        // has to begin with the name given to the parser.
        EXPECT_EQ(r.error.rfind("clips/x: ", 0), 0u) << r.error;
    }
}

TEST(AnimationJson, ControllerReadsStatesTransitionsAndBehaviours) {
    ClipSet clips;
    // idle is a looping clip and punch is not. The states below do not mention looping, so their
    // loop flags can only come from here.
    clips.Events("idle", 1, {}, true).Events("punch", 0.4f, {});
    auto c = animtest::Controller(R"({
        "parameters": {"Punch": "trigger", "Speed": {"type": "float", "default": 1.5}, "Combo": {"type": "int", "default": 2},
                       "Grounded": {"type": "bool", "default": true}},
        "entry": "Punch",
        "transitionDuration": 0.07,
        "states": {
          "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch", "!Grounded", ["Combo", "Equals", 2]]}]},
          "Punch": {"clip": "punch", "speed": 1.2,
                    "behaviours": [{"type": "StateMachineFunctions", "NotifyAnimatorOnFinish": true, "count": 2, "gain": 0.5, "label": "x"}],
                    "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.2, "fixedDuration": false, "offset": 0.25}]},
          "Empty": {}},
        "anyState": [{"to": "Idle", "when": [["Speed", "Less", 0.1]], "canTransitionToSelf": true}]})",
                                  clips);
    ASSERT_TRUE(c);
    // States are numbered in file order: Idle 0, Punch 1, Empty 2. The entry is set to Punch
    // because the expected 1 then differs from the first state's index.
    EXPECT_EQ(c->entryState, 1);
    // Parameters are in file order too: Punch 0, Speed 1, Combo 2, Grounded 3.
    EXPECT_EQ(c->parameters[1].defaultFloat, 1.5f);
    EXPECT_EQ(c->parameters[2].defaultInt, 2);
    EXPECT_TRUE(c->parameters[3].defaultBool);
    const AnimatorState& idle = c->states[0];
    EXPECT_TRUE(idle.loop);  // from the clip
    ASSERT_EQ(idle.transitions[0].conditions.size(), 3u);
    // The leading "!" of "!Grounded" turns into the IfNot mode.
    EXPECT_EQ(idle.transitions[0].conditions[1].mode, AnimatorConditionMode::IfNot);
    EXPECT_EQ(idle.transitions[0].duration, 0.07f);  // the controller's default
    const AnimatorState& punch = c->states[1];
    EXPECT_FALSE(punch.loop);
    EXPECT_EQ(punch.speed, 1.2f);
    const AnimatorTransition& back = punch.transitions[0];
    EXPECT_TRUE(back.hasExitTime);
    // With fixedDuration false, the 0.2 is a share of the source state's length and not seconds.
    EXPECT_FALSE(back.fixedDuration);
    EXPECT_EQ(back.offset, 0.25f);
    ASSERT_EQ(punch.behaviours.size(), 1u);
    const StateBehaviourDesc& b = punch.behaviours[0];
    EXPECT_EQ(b.type, "StateMachineFunctions");
    EXPECT_TRUE(b.GetBool("NotifyAnimatorOnFinish"));
    EXPECT_EQ(b.GetInt("count"), 2);
    // A whole number in the JSON can be read as an int or as a float.
    EXPECT_EQ(b.GetFloat("count"), 2.0f);
    EXPECT_EQ(b.GetFloat("gain"), 0.5f);
    EXPECT_EQ(b.GetString("label"), "x");
    // A field the JSON lacks yields the fallback passed as the second argument.
    EXPECT_FALSE(b.GetBool("missing", false));
    // A state may have no clip at all, so code that uses states must allow for an empty one.
    EXPECT_FALSE(c->states[2].clip);
    EXPECT_TRUE(c->anyStateTransitions[0].canTransitionToSelf);
}

TEST(AnimationJson, ControllerFaultsAreRejected) {
    ClipSet clips;
    // Only the clip "a" exists, so a state that asks for "missing" cannot be resolved.
    clips.Events("a", 1, {});
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"states": {}})", "at least one state"},
        {R"({"states": {"A": {"clip": "missing"}}})", "states.A.clip: cannot use 'missing'"},
        {R"({"states": {"A": {"transitions": [{"to": "B", "exitTime": 1}]}}})", "unknown state 'B'"},
        {R"({"states": {"A": {"transitions": [{"to": "A", "when": ["p"]}]}}})", "unknown parameter 'p'"},
        {R"({"parameters": {"p": "bool"}, "states": {"A": {"transitions": [{"to": "A", "when": [["p", "Greater", 1]]}]}}})",
         "does not apply to the bool parameter 'p'"},
        {R"({"parameters": {"p": "float"}, "states": {"A": {"transitions": [{"to": "A", "when": [["p", "Equals", 1]]}]}}})",
         "does not apply to the float parameter 'p'"},
        {R"({"parameters": {"p": "trigger"}, "states": {"A": {"transitions": [{"to": "A", "when": ["!p"]}]}}})",
         "does not apply to the trigger parameter 'p'"},
        {R"({"parameters": {"p": "float"}, "states": {"A": {"transitions": [{"to": "A", "when": [["p", "Greater"]]}]}}})",
         "this test needs a value"},
        {R"({"states": {"A": {"transitions": [{"to": "A"}]}}})", "neither conditions nor an exit time"},
        {R"({"states": {"A": {}}, "anyState": [{"to": "A", "exitTime": 0.5}]})", "transitions from any state have no exit time"},
        {R"({"states": {"A": {"speed": -1}}})", "speed must be >= 0"},
        {R"({"states": {"A": {"transitions": [{"to": "A", "exitTime": 1, "offset": 2}]}}})", "offset must be within 0..1"},
        {R"({"parameters": {"p": "vector"}, "states": {"A": {}}})", "unknown parameter type 'vector'"},
        {R"({"states": {"A": {}}, "entry": "B"})", "entry: unknown state 'B'"},
        {R"({"states": {"A": {"behaviours": [{"NotifyAnimatorOnFinish": true}]}}})", "missing field 'type'"},
        {R"({"states": {"A": {"transitions": [{"to": "A", "exitTime": 1, "blend": 1}]}}})",
         "states.A.transitions[0]: unknown field 'blend'"},
    };
    for (const Case& c : cases) {
        auto r = ParseAnimatorController(c.json, "ctl", clips.Resolver());
        EXPECT_FALSE(r) << c.json;
        // Unlike the clip table, this one does not check that the error starts with the document's
        // name.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(AnimationJson, ClipsThatMoveDifferentRootsCannotShareAController) {
    ClipSet clips;
    // Each clip parses by itself. The first moves the default root, Hips, the second names Pelvis
    // as its rootBone, and the conflict shows only once a controller brings both together.
    clips.Add("hips", R"({"length": 1, "tracks": {"Hips": {"position": [[0, [0, 0, 0]], [1, [0, 0, 1]]]}}})")
        .Add("pelvis", R"({"length": 1, "rootBone": "Pelvis", "tracks": {"Pelvis": {"position": [[0, [0, 0, 0]], [1, [0, 0, 1]]]}}})");
    auto r = ParseAnimatorController(R"({"states": {"A": {"clip": "hips"}, "B": {"clip": "pelvis"}}})", "ctl", clips.Resolver());
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("different root bone"), std::string::npos) << r.error;
}

TEST(AnimationJson, ControllerBoneTableCoversEveryClip) {
    ClipSet clips;
    clips.Add("a", R"({"length": 1, "tracks": {"Head": {"rotation": [[0, [0, 0, 0]]]}, "Hips": {"position": [[0, [0, 0, 0]]]}}})")
        .Add("b", R"({"length": 1, "tracks": {"Head": {"rotation": [[0, [0, 0, 0]]]}, "LeftFoot": {"rotation": [[0, [0, 0, 0]]]}}})");
    auto c = animtest::Controller(R"({"states": {"A": {"clip": "a"}, "B": {"clip": "b"}}})", clips);
    ASSERT_TRUE(c);
    // Clip a has Head and Hips, clip b has Head and LeftFoot. The shared Head is stored once,
    // which gives 3 bones and not 4.
    EXPECT_EQ(c->bones.size(), 3u);
    EXPECT_EQ(c->rootBone, c->FindBone("Hips"));
    // trackBones maps a clip's track index to the controller's bone index. Head is expected as b's
    // first track, while its place in a is looked up, and both must lead to the same entry of the
    // bone table.
    EXPECT_EQ(c->states[1].trackBones[0], c->states[0].trackBones[c->states[0].clip->tracks()[0].bone == "Head" ? 0 : 1]);
}

}  // namespace
}  // namespace engine
