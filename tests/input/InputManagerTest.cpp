/*
 * Checks how the input manager turns touch calls, bound keys and controller input into two static
 * events, one for named actions and one for directions. Make builds a manager with the given
 * bindings, queued keys and axes take effect on a later Step, and a Listener records what is
 * raised. The events and defendKeyDown belong to the class and not to one manager, so it matters
 * when a test subscribes, loads a scene or resets. Several tests count events per frame, where an
 * extra Step would change the result.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/input/InputManager.h"
#include "platform/input/Input.h"

using namespace engine;
using namespace game;

namespace {

// Records every event of both kinds while it lives.
struct Listener {
    struct Direction {
        Vector2 dir;
        bool doubleTap;
    };
    struct Action {
        // Held by value, because the handler is only given a reference.
        std::string action;
        BUTTONSTATE state;
    };
    std::vector<Direction> directions;
    std::vector<Action> actions;
    Event<Vector2, bool>::Token d;
    Event<const std::string&, BUTTONSTATE>::Token a;
    // The flags leave out one kind of subscription, since the keyboard path behaves differently
    // when nobody listens for actions. The handlers capture this, so a Listener must stay where it
    // was built: a copy's events would still go to the original.
    explicit Listener(bool wantActions = true, bool wantDirections = true) {
        if (wantDirections)
            d = InputManager::onDirectionInputEvent.Subscribe([this](Vector2 v, bool t) { directions.push_back({v, t}); });
        if (wantActions)
            a = InputManager::onInputEvent.Subscribe([this](const std::string& s, BUTTONSTATE b) { actions.push_back({s, b}); });
    }
};

struct Manager : game::testing::GameFixture {
    InputManager* input = nullptr;
    Input* keys() { return world->GetSubsystem<Input>(); }

    // Bindings are filled in before the first step and the type after it. Call it before creating
    // a Listener when the test counts directions, so that the step in here adds none.
    void Make(INPUTTYPE type, std::vector<InputControl> keyboard = {}, std::vector<InputControl> joypad = {}) {
        input = world->CreateGameObject("InputManager")->AddComponent<InputManager>();
        input->keyBoardControls = std::move(keyboard);
        input->joypadControls = std::move(joypad);
        Step();  // the start step selects the touch screen
        // Has to follow the step: the start step sets TOUCHSCREEN and would overwrite a KEYBOARD
        // or JOYPAD chosen earlier.
        input->inputType = type;
    }
    // Only queues, unlike a press followed by a step, so several keys can change in the same
    // frame.
    void Key(KeyCode k, bool down) {
        keys()->QueueKey(k, down);
    }
};

InputControl Bind(const char* action, KeyCode key, INPUTTYPE type = INPUTTYPE::KEYBOARD) {
    InputControl c;
    c.Action = action;
    c.key = key;
    c.inputType = type;
    return c;
}

// The order counts: Right stands after Left, and with both held the later binding decides the
// axis.
std::vector<InputControl> Arrows() {
    return {Bind("Left", KeyCode::LeftArrow), Bind("Right", KeyCode::RightArrow), Bind("Up", KeyCode::UpArrow),
            Bind("Down", KeyCode::DownArrow), Bind("Run", KeyCode::LeftShift), Bind("Jump", KeyCode::Space),
            Bind("Defend", KeyCode::L)};
}

}  // namespace

TEST_F(Manager, TheStartStepSelectsTheTouchScreen) {
    auto* m = world->CreateGameObject("M")->AddComponent<InputManager>();
    // The values a manager has before its start step. The 0.3 is the window, in seconds, that the
    // double tap cases are built around.
    EXPECT_EQ(m->inputType, INPUTTYPE::KEYBOARD);
    EXPECT_FLOAT_EQ(m->doubleTapSpeed, 0.3f);
    Step();
    EXPECT_EQ(m->inputType, INPUTTYPE::TOUCHSCREEN);
}

TEST_F(Manager, JoystickVectorsArriveNormalised) {
    Make(INPUTTYPE::TOUCHSCREEN);
    Listener l;
    // (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). The two tiny vectors bracket the cutoff:
    // 0.000005 counts as no direction, while 0.00002 is already stretched to full length.
    struct Case {
        Vector2 in, out;
    } cases[] = {{{0.3f, 0.4f}, {0.6f, 0.8f}}, {{0.000005f, 0}, {0, 0}}, {{0, 0}, {0, 0}}, {{-3, 0}, {-1, 0}},
                 {{0.00002f, 0}, {1, 0}}};
    for (const Case& c : cases) input->OnTouchScreenJoystickEvent(c.in);
    // Zero vectors are raised as well, so entry i of the list belongs to case i.
    ASSERT_EQ(l.directions.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(l.directions[i].dir.x, cases[i].out.x, 1e-6f) << i;
        EXPECT_NEAR(l.directions[i].dir.y, cases[i].out.y, 1e-6f) << i;
        EXPECT_FALSE(l.directions[i].doubleTap);
    }
}

TEST_F(Manager, DefendIsHeldFromAPressToTheNextDefendEvent) {
    Make(INPUTTYPE::TOUCHSCREEN);
    Listener l;
    // The cases run in order on the same flag. Releasing Punch leaves it set, while Defend with
    // HOLD clears it: for Defend, PRESS alone means held.
    struct Case {
        const char* action;
        BUTTONSTATE state;
        bool held;
    } cases[] = {{"Defend", BUTTONSTATE::PRESS, true},   {"Punch", BUTTONSTATE::RELEASE, true},
                 {"Defend", BUTTONSTATE::HOLD, false},   {"Defend", BUTTONSTATE::PRESS, true},
                 {"Defend", BUTTONSTATE::RELEASE, false}};
    for (const Case& c : cases) {
        input->OnTouchScreenInputEvent(c.action, c.state);
        EXPECT_EQ(InputManager::defendKeyDown, c.held) << c.action << " " << static_cast<int>(c.state);
    }
    // Every touch event reaches the listeners exactly as given.
    ASSERT_EQ(l.actions.size(), 5u);
    // Index 2 is the HOLD case, which is passed on unchanged although it ended the defending.
    EXPECT_EQ(l.actions[2].action, "Defend");
    EXPECT_EQ(l.actions[2].state, BUTTONSTATE::HOLD);
}

TEST_F(Manager, ListenersRunInSubscriptionOrderAndChangesWaitForTheNextRaise) {
    Make(INPUTTYPE::TOUCHSCREEN);
    std::vector<std::string> calls;
    // Zero stands for not subscribed yet, so the second raise does not add another late listener.
    Event<const std::string&, BUTTONSTATE>::Token late = 0;
    InputManager::onInputEvent.Subscribe([&](const std::string&, BUTTONSTATE) {
        calls.push_back("first");
        if (!late) late = InputManager::onInputEvent.Subscribe([&](const std::string&, BUTTONSTATE) { calls.push_back("late"); });
    });
    InputManager::onInputEvent.Subscribe([&](const std::string&, BUTTONSTATE) { calls.push_back("second"); });
    input->OnTouchScreenInputEvent("Punch", BUTTONSTATE::PRESS);
    // The listener added during this raise is not called until the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    input->OnTouchScreenInputEvent("Punch", BUTTONSTATE::RELEASE);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(Manager, TheEventsOutliveTheManagerAndTheSceneButDefendDoesNot) {
    Make(INPUTTYPE::TOUCHSCREEN);
    Listener l;
    input->OnTouchScreenInputEvent("Defend", BUTTONSTATE::PRESS);
    ASSERT_TRUE(InputManager::defendKeyDown);
    ASSERT_TRUE(LoadScene("Other", "[]"));
    // A restarted player does not start out defending.
    EXPECT_FALSE(InputManager::defendKeyDown);
    // Raised through the class, since the scene load has taken the manager away; the listener from
    // before the load still hears it.
    InputManager::DirectionEvent({0, 1}, false);
    EXPECT_EQ(l.directions.size(), 1u);
}

TEST_F(Manager, KeyboardDoubleTapIsTwoPressesOfOneActionWithinTheWindow) {
    // Each gap is the listed time plus the frame that delivers the press, so 0.25 s stays within
    // the 0.3 s window. In the second case the two Run presses are also close enough, but Jump
    // came between them: a double tap needs the same action twice in a row.
    struct Case {
        const char* what;
        std::vector<std::pair<KeyCode, float>> presses;  // key, seconds after the previous press
        bool doubleTap;
    } cases[] = {
        {"Run twice within 0.25 s", {{KeyCode::LeftShift, 0}, {KeyCode::LeftShift, 0.25f}}, true},
        {"Run, Jump, Run within 0.3 s", {{KeyCode::LeftShift, 0}, {KeyCode::Space, 0.1f}, {KeyCode::LeftShift, 0.1f}}, false},
        {"Run twice 0.35 s apart", {{KeyCode::LeftShift, 0}, {KeyCode::LeftShift, 0.35f}}, false},
    };
    for (const Case& c : cases) {
        Make(INPUTTYPE::KEYBOARD, Arrows());
        Listener l;
        // These idle frames raise directions too, and sawDouble below covers them.
        Step(30);
        for (auto [key, after] : c.presses) {
            StepSeconds(after);
            Key(key, true);
            Step();
            // The release waits for the next step. After the last press there is none, so the last
            // recorded direction is still the one from the press frame.
            Key(key, false);
        }
        ASSERT_FALSE(l.directions.empty()) << c.what;
        // The frame of the last press says whether it completed a double tap.
        bool sawDouble = false;
        for (const auto& d : l.directions) sawDouble |= d.doubleTap;
        EXPECT_EQ(l.directions.back().doubleTap, c.doubleTap) << c.what;
        // Adds to the check above that no earlier frame reported a double tap in the cases that
        // expect none.
        EXPECT_EQ(sawDouble, c.doubleTap) << c.what;
        world->Destroy(&input->gameObject());
        // The events and the defend flag are static, so destroying the manager alone would not
        // separate this case from the next.
        engine::ResetClassWideState();
    }
}

TEST_F(Manager, KeyboardBuildsTheDirectionFromHeldKeysEveryFrame) {
    Make(INPUTTYPE::KEYBOARD, Arrows());
    Listener l;
    Step();
    ASSERT_EQ(l.directions.size(), 1u);  // (0, 0) is raised too
    EXPECT_EQ(l.directions[0].dir, Vector2::zero());
    Key(KeyCode::LeftArrow, true);
    Key(KeyCode::UpArrow, true);
    Step(3);
    // One direction from the first step plus one for each of the three frames held, whether or not
    // anything changed.
    ASSERT_EQ(l.directions.size(), 4u);
    EXPECT_EQ(l.directions.back().dir, (Vector2{-1, 1}));  // not normalised
    Key(KeyCode::RightArrow, true);  // a later binding on the same axis wins
    Step();
    // Left is still down, yet x is 1 and not 0: opposite keys do not cancel here.
    EXPECT_EQ(l.directions.back().dir, (Vector2{1, 1}));
    // Presses and releases are actions too, named after their bindings.
    ASSERT_GE(l.actions.size(), 3u);
    EXPECT_EQ(l.actions[0].action, "Left");
    EXPECT_EQ(l.actions[0].state, BUTTONSTATE::PRESS);
    Key(KeyCode::UpArrow, false);
    Step();
    EXPECT_EQ(l.actions.back().action, "Up");
    EXPECT_EQ(l.actions.back().state, BUTTONSTATE::RELEASE);
}

TEST_F(Manager, KeyboardDefendFollowsTheKey) {
    Make(INPUTTYPE::KEYBOARD, Arrows());
    Listener l;
    Key(KeyCode::L, true);
    Step();
    EXPECT_TRUE(InputManager::defendKeyDown);
    // Holding the key keeps the flag set, whereas a touch HOLD event for Defend clears it.
    Step(5);
    EXPECT_TRUE(InputManager::defendKeyDown);
    Key(KeyCode::L, false);
    Step();
    EXPECT_FALSE(InputManager::defendKeyDown);
}

TEST_F(Manager, KeyboardWithoutActionListenersRaisesNoDirectionUnlessItHasNoBindings) {
    Make(INPUTTYPE::KEYBOARD, Arrows());
    Listener directionsOnly(false, true);
    Key(KeyCode::LeftArrow, true);
    Step(5);
    // Left is held for five frames, but with bindings present and no action listener not even a
    // zero direction is raised.
    EXPECT_TRUE(directionsOnly.directions.empty());

    input->keyBoardControls.clear();
    Step(5);
    ASSERT_EQ(directionsOnly.directions.size(), 5u);
    // The key is still down; with no binding left to read it, each frame reports zero.
    for (const auto& d : directionsOnly.directions) EXPECT_EQ(d.dir, Vector2::zero());
}

TEST_F(Manager, JoypadRaisesPressesOnlyAndTheNormalisedStick) {
    Make(INPUTTYPE::JOYPAD, {}, {Bind("Punch", KeyCode::JoystickX, INPUTTYPE::JOYPAD), Bind("Defend", KeyCode::JoystickB, INPUTTYPE::JOYPAD)});
    Listener l;
    // (0.3, -0.4) has length 0.5, so the listeners should get (0.6, -0.8).
    keys()->QueueAxis("Joypad Left-Right", 0.3f);
    keys()->QueueAxis("Joypad Up-Down", -0.4f);
    Key(KeyCode::JoystickX, true);
    Key(KeyCode::JoystickB, true);
    Step();
    Key(KeyCode::JoystickX, false);
    Step();
    // Two frames ran, yet there are only the two presses: letting go of X raises no action, and
    // holding B does not repeat one.
    ASSERT_EQ(l.actions.size(), 2u);
    EXPECT_EQ(l.actions[0].action, "Punch");
    EXPECT_EQ(l.actions[1].action, "Defend");
    for (const auto& a : l.actions) EXPECT_EQ(a.state, BUTTONSTATE::PRESS);
    // B was never released, so defending lasts into the second frame.
    EXPECT_TRUE(InputManager::defendKeyDown);
    ASSERT_EQ(l.directions.size(), 2u);
    EXPECT_NEAR(l.directions[0].dir.x, 0.6f, 1e-6f);
    EXPECT_NEAR(l.directions[0].dir.y, -0.8f, 1e-6f);
    EXPECT_FALSE(l.directions[0].doubleTap);
}

TEST_F(Manager, WithoutListenersNothingIsRaisedAndTheTouchScreenReadsNothingPerFrame) {
    Make(INPUTTYPE::TOUCHSCREEN, Arrows());
    input->OnTouchScreenInputEvent("Punch", BUTTONSTATE::PRESS);
    InputManager::DirectionEvent({1, 0}, false);
    // Subscribed after both raises, to show that events nobody heard are not kept for later
    // listeners.
    Listener l;
    Key(KeyCode::LeftArrow, true);
    // Left is bound and held, but in touch mode the manager does not look at the bindings.
    Step(3);
    EXPECT_TRUE(l.directions.empty());
    EXPECT_TRUE(l.actions.empty());
}
