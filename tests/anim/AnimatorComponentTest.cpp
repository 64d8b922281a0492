/*
 * Tests the Animator component in a real World: a small model rig is stepped frame by frame, and
 * the tests look at bone transforms, the calls that reach the model's components, and the log. The
 * fixture builds the rig and two clips, and each test adds an Animator with a controller written
 * as JSON. Clip events arrive at EventReceiver as operations found by name, while NotifyOnExit
 * sends its message when a state ends. Triggers set between steps are acted on in the next
 * World::Step, so a test has to step before it checks.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/LoadCheck.h"

namespace engine {
namespace {

using animtest::ClipSet;

// Records the operations clip events and behaviours call on the model object.
class EventReceiver : public Component {
    FB_COMPONENT(EventReceiver, Component)
public:
    std::vector<std::string> calls;
    // Optional hook that runs inside the operation, and thus in the middle of the animator's event
    // delivery. One test uses it to swap the controller at that point.
    std::function<void(EventReceiver&, const std::string&)> onCall;

    // The call is recorded before the hook runs, so it stays on the list whatever the hook does.
    void note(std::string s) {
        calls.push_back(s);
        if (onCall) onCall(*this, s);
    }
    // The frame number is part of the entry, so a test can tell in which frame the event arrived
    // as well as that it did.
    void Check4Hit() { note("Check4Hit@" + std::to_string(time().frameCount)); }
    void Ready() { note("Ready"); }
    void PlaySFX(std::string name) { note("PlaySFX:" + name); }
    // std::to_string(0.25f) gives "0.250000"; the first four characters leave "0.25".
    void CamShake(float f) { note("CamShake:" + std::to_string(f).substr(0, 4)); }
    void Count(int n) { note("Count:" + std::to_string(n)); }
    // An event's "function" is matched against the names given here, so an operation left out of
    // this list cannot be reached by an event. The parameter types matter as well: the load check
    // reports an event whose argument is of another kind.
    static void describe(TypeBuilder<EventReceiver>& t) {
        t.op("Check4Hit", &EventReceiver::Check4Hit)
            .op("Ready", &EventReceiver::Ready)
            .op("PlaySFX", &EventReceiver::PlaySFX)
            .op("CamShake", &EventReceiver::CamShake)
            .op("Count", &EventReceiver::Count);
    }
};
FB_REGISTER_COMPONENT(EventReceiver)

// Sets a trigger in its own Update (which runs before the animator's).
class Driver : public Component {
    FB_COMPONENT(Driver, Component)
public:
    // Set by the test before it sets a trigger name, since Update uses the pointer without
    // checking it.
    Animator* animator = nullptr;
    std::string trigger;
    // The name is cleared after use, so each name a test stores fires in one frame only.
    void Update() override {
        if (!trigger.empty()) animator->SetTrigger(trigger);
        trigger.clear();
    }
};
FB_REGISTER_COMPONENT(Driver)

// A behaviour that tells the object when its state ends, like the game's end-of-attack notice.
class NotifyOnExit : public StateBehaviour {
    FB_STATE_BEHAVIOUR(NotifyOnExit)
public:
    // Off unless the controller's JSON switches it on.
    bool notify = false;
    std::string message = "Ready";
    // Not listed in describe, so it is a counter for the tests and not something a controller can
    // set.
    int entered = 0;
    // These names are the fields a behaviour object in the JSON may carry. A name not listed here
    // is reported as a fault, and the behaviour is then left out.
    static void describe(TypeBuilder<NotifyOnExit>& t) {
        t.field("notify", &NotifyOnExit::notify).field("message", &NotifyOnExit::message);
    }
    void OnStateEnter(Animator&, const AnimatorState&) override { ++entered; }
    // The message goes through the model object, where EventReceiver's Ready operation picks it up
    // under the default name "Ready".
    void OnStateExit(Animator& a, const AnimatorState&) override {
        if (notify) a.gameObject().SendMessage(message);
    }
};
FB_REGISTER_STATE_BEHAVIOUR(NotifyOnExit)

const char* kPunchController = R"({"parameters": {"Punch": "trigger"},
    "states": {
      "Idle": {"clip": "idle", "transitions": [{"to": "Punch", "when": ["Punch"], "duration": 0}]},
      "Punch": {"clip": "punch", "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0}],
                "behaviours": [{"type": "NotifyOnExit", "notify": true}]}}})";

// The members are initialised in the order they are declared, and the rig is created from world,
// so world has to stay first. The constructor body then completes the bones and registers the
// clips.
struct AnimatorFixture : ::testing::Test {
    World world;
    ClipSet clips;
    GameObject* model = world.CreateGameObject("Model");
    Transform* hips = &world.CreateGameObject("Hips", &model->transform())->transform();
    Transform* arm = nullptr;
    EventReceiver* receiver = model->AddComponent<EventReceiver>();

    AnimatorFixture() {
        // Model/Hips/Spine/RightUpperArm, with a bind pose that is not the identity.
        hips->SetLocalPosition({0, 1, 0});
        Transform* spine = &world.CreateGameObject("Spine", hips)->transform();
        spine->SetLocalPosition({0, 0.2f, 0});
        arm = &world.CreateGameObject("RightUpperArm", spine)->transform();
        arm->SetLocalPosition({0.2f, 0.3f, 0});
        arm->SetLocalRotation(Quaternion::Euler(0, 0, 10));
        // idle keys only the spine and punch only the arm, so a test can see what becomes of a
        // bone the current state does not key. Both idle keys are equal, which makes the expected
        // spine rotation independent of time.
        clips.Add("idle", R"({"length": 1, "loop": true, "tracks": {"Spine": {"rotation": [[0, [5, 0, 0]], [1, [5, 0, 0]]]}}})")
            .Add("punch", R"({"length": 0.3, "tracks": {"RightUpperArm": {"rotation": [[0, [0, 0, 0]], [0.15, [-90, 0, 0], "linear"], [0.3, [-90, 0, 0]]]}},
                 "events": [{"t": 0.15, "function": "Check4Hit"}, {"t": 0.15, "function": "PlaySFX", "string": "Whoosh"},
                            {"t": 0.16, "function": "CamShake", "float": 0.25}, {"t": 0.2, "function": "Count", "int": 3}]})");
    }

    // The controller is assigned straight to the field before the first step. Other tests go
    // through SetController instead.
    Animator* AddAnimator(const char* json) {
        Animator* a = model->AddComponent<Animator>();
        a->controller = animtest::Controller(json, clips);
        return a;
    }
    // Steps whole frames. Rounding matters because seconds / dt may land just under a whole
    // number: 0.2 s at 1/60 should be 12 frames, and plain truncation could give 11.
    void Run(float seconds, float dt = 1.0f / 60) {
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
};

TEST_F(AnimatorFixture, PosesBonesRelativeToTheirBindPose) {
    Animator* a = AddAnimator(kPunchController);
    world.Step(1.0f / 60);
    Transform& spine = *hips->Find("Spine");
    // The spine has no bind rotation of its own, so the clip's 5 degrees appear unchanged.
    EXPECT_LT(Quaternion::Angle(spine.localRotation(), Quaternion::Euler(5, 0, 0)), 0.01f);
    EXPECT_EQ(spine.localPosition(), Vector3(0, 0.2f, 0));  // no position keys: stays put
    EXPECT_EQ(a->currentStateName(), "Idle");
    // The arm is bound but idle does not key it: it rests in its bind pose.
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 0, 10)), 0.01f);
    a->SetTrigger("Punch");
    // 0.2 s is past the key at 0.15 s and before the end at 0.3 s; between those two keys the arm
    // stays at -90.
    Run(0.2f);
    EXPECT_EQ(a->currentStateName(), "Punch");
    // The clip's rotation is applied on top of the bind rotation, in the order bind * key. The
    // bind pose is turned by 10 degrees about another axis, so a swapped order or a lost bind pose
    // would fail here.
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 0, 10) * Quaternion::Euler(-90, 0, 0)), 0.01f);
}

TEST_F(AnimatorFixture, ClipEventsCallOperationsOnTheModelWithTheirArguments) {
    Animator* a = AddAnimator(kPunchController);
    Driver* driver = model->AddComponent<Driver>();
    driver->animator = a;
    world.Step(1.0f / 60);
    driver->trigger = "Punch";
    Run(0.5f, 0.1f);  // long frames: the events still come once each, in order
    // The first step is frame 1. Frame 2 takes the trigger and brings the punch to 0.1 s, and
    // frame 3 brings it to 0.2 s, past the first events at 0.15 s, hence "@3". Ready is not a clip
    // event; it comes from the Punch state's exit behaviour once the clip is over.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Check4Hit@3", "PlaySFX:Whoosh", "CamShake:0.25", "Count:3", "Ready"}));
}

TEST_F(AnimatorFixture, TriggerSetInAnUpdateIsPlayedInThatFrame) {
    Animator* a = AddAnimator(kPunchController);
    Driver* driver = model->AddComponent<Driver>();
    driver->animator = a;
    world.Step(1.0f / 60);
    driver->trigger = "Punch";
    world.Step(1.0f / 60);
    EXPECT_EQ(a->currentStateName(), "Punch");
    // The switch happens at the start of the update, so the whole frame already counts for the
    // punch: 1/60 s of a 0.3 s clip is about 0.056.
    EXPECT_NEAR(a->normalizedTime(), (1.0f / 60) / 0.3f, 1e-4f);
}

TEST_F(AnimatorFixture, StateBehaviourExitHookSendsItsMessageOnlyWhenAskedTo) {
    for (bool notify : {true, false}) {
        SCOPED_TRACE(notify);
        receiver->calls.clear();
        Animator* a = model->AddComponent<Animator>();
        std::string json = kPunchController;
        // 14 is the length of the text being replaced, from the opening quote of "notify" to the
        // end of true.
        if (!notify) json.replace(json.find("\"notify\": true"), 14, "\"notify\": false");
        a->controller = animtest::Controller(json, clips);
        world.Step(1.0f / 60);
        a->SetTrigger("Punch");
        // Longer than the 0.3 s punch, so the state has been left again and its exit hook has run.
        Run(0.5f);
        EXPECT_EQ(a->behaviours(1).size(), 1u);
        // behaviours() takes a state index, and Punch is state 1. The cast is valid because that
        // state's one behaviour is a NotifyOnExit.
        EXPECT_EQ(static_cast<NotifyOnExit&>(*a->behaviours(1)[0]).entered, 1);
        EXPECT_EQ(std::count(receiver->calls.begin(), receiver->calls.end(), "Ready"), notify ? 1 : 0);
        world.Destroy(a);
        world.Step(1.0f / 60);
    }
}

TEST_F(AnimatorFixture, BadBehavioursAreReportedAndLeftOut) {
    LogCapture log;
    struct Case {
        const char* behaviour;
        const char* message;
    } cases[] = {{R"({"type": "NoSuchBehaviour"})", "unknown state behaviour type 'NoSuchBehaviour'"},
                 {R"({"type": "NotifyOnExit", "loud": true})", "NotifyOnExit has no field 'loud'"},
                 {R"({"type": "NotifyOnExit", "notify": 3})", "NotifyOnExit.notify cannot take that value"}};
    for (const Case& c : cases) {
        // The joined string is a temporary that lives until the end of this statement, so its
        // c_str() stays valid while AddAnimator parses it.
        Animator* a = AddAnimator((std::string(R"({"states": {"A": {"clip": "idle", "behaviours": [)") + c.behaviour + "]}}}").c_str());
        world.Step(1.0f / 60);
        // One bad field drops the whole behaviour instead of leaving it with default values.
        EXPECT_TRUE(a->behaviours(0).empty());
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        world.Destroy(a);
    }
}

TEST_F(AnimatorFixture, AnEventNobodyReceivesWarnsOnce) {
    LogCapture log;
    // Disabled first and then destroyed, so that nothing on the model takes the events in the runs
    // that follow.
    model->GetComponent<EventReceiver>()->SetEnabled(false);
    world.Destroy(receiver);
    world.Step(1.0f / 60);
    Animator* a = AddAnimator(kPunchController);
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("Punch");
        // 0.5 s lets the punch finish and return to Idle, where the next trigger can start it
        // again. The same event is therefore missed three times, for a single warning.
        Run(0.5f);
    }
    EXPECT_EQ(log.Count("anim: event 'Check4Hit' of clip 'punch' reaches no component on 'Model'"), 1);
    // A listener takes the events instead.
    std::vector<std::string> heard;
    // The vector is captured by reference and has to outlive the runs that follow.
    a->eventListener = [&](const AnimationEvent& e) { heard.push_back(e.function); };
    a->SetTrigger("Punch");
    Run(0.5f);
    // Ready is absent because it is sent by the state behaviour and is not an event of the clip.
    EXPECT_EQ(heard, (std::vector<std::string>{"Check4Hit", "PlaySFX", "CamShake", "Count"}));
}

TEST_F(AnimatorFixture, LoadingNamesTheEventsItsObjectCannotReceive) {
    // The first name does not match any operation, the second is received, and the third exists
    // but takes an int and not a string. Exactly two faults are therefore expected.
    clips.Add("kick", R"({"length": 0.4, "events": [{"t": 0.1, "function": "Check4Hti"}, {"t": 0.2, "function": "Ready"},
                                                    {"t": 0.3, "function": "Count", "string": "three"}]})");
    // Two states share the kick clip, yet each of its faults is listed once.
    Animator* a = AddAnimator(R"({"states": {"Idle": {"clip": "idle"}, "Punch": {"clip": "punch"},
                                             "Kick": {"clip": "kick"}, "Again": {"clip": "kick"}}})");
    std::vector<std::string> faults;
    CheckLoadedComponent("hero.json", *a, faults);
    const std::string where = "hero.json: object 'Model', component Animator, controller: controller 'test', clip 'kick', ";
    EXPECT_EQ(faults, (std::vector<std::string>{
                          where + "event 'Check4Hti': no component of this object has the operation",
                          where + "event 'Count': the event's argument is of a kind the operation does not take"}));
    // A bare rig, which receives none of its events, is left to the object that dresses it.
    world.Destroy(receiver);
    world.Step(1.0f / 60);
    // Emptied so that what is found afterwards can only come from the second check.
    faults.clear();
    CheckLoadedComponent("rig.json", *a, faults);
    // The streamed part is evaluated only when the expectation fails, so faults[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(faults.empty()) << faults[0];
}

TEST_F(AnimatorFixture, RunsInGameTime) {
    Animator* a = AddAnimator(kPunchController);
    world.Step(1.0f / 60);
    world.time.timeScale = 0;
    a->SetTrigger("Punch");
    Run(1.0f);
    EXPECT_EQ(a->currentStateName(), "Punch");  // transitions still start ...
    EXPECT_EQ(a->normalizedTime(), 0.0f);       // ... but time stands still
    world.time.timeScale = 0.5f;
    // 0.3 s at half speed is 0.15 s of game time, half of the 0.3 s punch. The tolerance of 0.06
    // is about two frames, each of which adds 1/120 s or 0.028.
    Run(0.3f);
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 0.06f);
}

TEST_F(AnimatorFixture, RootMotionMovesTheModelAndKeepsTheHipsInPlace) {
    clips.Add("lunge", R"({"length": 0.5, "tracks": {"Hips": {"position": [[0, [0, 0, 0], "linear"], [0.5, [0, -0.1, 1], "linear"]]}}})");
    const char* json = R"({"states": {"Lunge": {"clip": "lunge"}}})";
    for (bool apply : {true, false}) {
        SCOPED_TRACE(apply);
        model->transform().SetLocalPosition({0, 0, 0});
        // Rotation and scale are both set so the test can show that root motion passes through the
        // model's transform and is not added to its position as it stands.
        model->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));  // model faces +X
        model->transform().SetLocalScale({2, 2, 2});
        Animator* a = AddAnimator(json);
        a->applyRootMotion = apply;
        // Twice the length of the clip. It does not loop, so the second half must add no further
        // movement.
        Run(1.0f, 1.0f / 30);
        Vector3 moved = model->transform().localPosition();
        if (apply) {
            EXPECT_NEAR(moved.x, 2, 1e-3f);  // forward 1, scaled by 2, turned to +X
            EXPECT_NEAR(moved.z, 0, 1e-3f);
            EXPECT_NEAR(hips->localPosition().z, 0, 1e-5f);
        } else {
            EXPECT_EQ(moved, Vector3::zero());
            EXPECT_NEAR(hips->localPosition().z, 1, 1e-4f);
        }
        // The bind height of 1 plus the clip's -0.1, with or without root motion.
        EXPECT_NEAR(hips->localPosition().y, 0.9f, 1e-4f);  // height stays in the pose
        world.Destroy(a);
        world.Step(1.0f / 60);
        // The pass leaves the hips at a height of 0.9. They go back to the bind position so that
        // the second pass starts from the same rig.
        hips->SetLocalPosition({0, 1, 0});
    }
}

TEST_F(AnimatorFixture, ChangingControllerInsideAnEventIsSafe) {
    Animator* a = AddAnimator(kPunchController);
    auto other = animtest::Controller(R"({"states": {"Other": {"clip": "idle"}}})", clips);
    receiver->onCall = [&](EventReceiver&, const std::string& call) {
        // The recorded text ends in a frame number, so only its beginning is compared.
        if (call.rfind("Check4Hit", 0) == 0) a->SetController(other);
    };
    world.Step(1.0f / 60);
    a->SetTrigger("Punch");
    // Two frames of 0.25 s: the first passes the events at 0.15, 0.16 and 0.2 s together, so the
    // new controller is requested while others are still to be delivered.
    Run(0.5f, 0.25f);  // Check4Hit and the later events of the same update, then the switch
    EXPECT_EQ(a->currentStateName(), "Other");
    // The punch's arm key is gone: the arm is back in its bind pose.
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(0, 0, 10)), 0.01f);
}

TEST_F(AnimatorFixture, MissingControllerOrParameterWarnsOnce) {
    LogCapture log;
    Animator* a = model->AddComponent<Animator>();
    a->SetBool("Run", true);
    a->SetTrigger("Jump");
    world.Step(1.0f / 60);
    // Three uses without a controller, SetBool, SetTrigger and the step, lead to one warning.
    EXPECT_EQ(log.Count("anim: the animator on 'Model' has no controller"), 1);
    a->SetController(animtest::Controller(kPunchController, clips));
    a->SetBool("Run", true);
    a->SetBool("Run", false);
    // The unknown name is also reported once, though it is set twice.
    EXPECT_EQ(log.Count("anim: controller 'test' has no bool parameter 'Run'"), 1);
    // Play reports an unknown state through its return value.
    EXPECT_FALSE(a->Play("Nowhere"));
    EXPECT_TRUE(a->Play("Punch"));
}

}  // namespace
}  // namespace engine
