/*
 * Checks that keys and controller input work the on-screen touch controls the way fingers would.
 * SetUp loads a canvas with a stick and two buttons plus an input manager. A test queues key or
 * axis changes and steps the world; the controls component turns them into touches that press the
 * buttons or drag the stick. The results come back through the manager's static events into
 * actions and directions, and through touchCount. Queued changes need frames to take effect, so
 * the tests step before they check.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/input/DesktopControls.h"
#include "game/input/InputManager.h"
#include "game/input/UIJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"

using namespace engine;
using namespace game;

namespace {

// Touch controls on a 1280x720 canvas, worked by keys.
struct Desktop : game::testing::GameFixture {
    // Button events in the order raised. Tests compare the whole list, so a press repeated while a
    // key is held would show up.
    std::vector<std::pair<std::string, BUTTONSTATE>> actions;
    std::vector<Vector2> directions;
    // Belongs to the Desk scene, so it is only good while that scene is loaded.
    RectTransform* knob = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        // joystickReach (60) is larger than the stick's radius (50), so the knob position of -50
        // expected below shows that the radius is the limit. Run has a second key and Punch a
        // controller button, which lets the first test try both kinds of alternative.
        ASSERT_TRUE(LoadScene("Desk", R"([{"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "DesktopControls", "joystick": {"ref": "stick"}, "joystickReach": 60, "buttons": [
              {"target": {"ref": "punch"}, "key": "J", "padButton": "JoystickX"},
              {"target": {"ref": "run"}, "key": "LeftShift", "altKey": "RightShift"}]}],
          "children": [{"name": "Controls", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
            "children": [
              {"name": "Stick", "id": "stick", "components": [{"type": "RectTransform", "anchoredPosition": [-400, -150], "sizeDelta": [300, 300]},
                 {"type": "Image"}, {"type": "UIJoystick", "handle": {"ref": "knob"}, "radius": 50, "autoReturnSpeed": 12}],
               "children": [{"name": "Knob", "id": "knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]},
                 {"type": "Image", "raycastTarget": false}]}]},
              {"name": "Punch", "id": "punch", "components": [{"type": "RectTransform", "anchoredPosition": [450, -200], "sizeDelta": [150, 150]},
                 {"type": "Image"}, {"type": "UIButton", "actionDown": "Punch", "actionUp": "Punch"}]},
              {"name": "Run", "id": "run", "components": [{"type": "RectTransform", "anchoredPosition": [300, -250], "sizeDelta": [110, 110]},
                 {"type": "Image"}, {"type": "UIButton", "actionDown": "Run", "actionUp": "Run"}]}
            ]}]},
          {"name": "Input", "components": [{"type": "InputManager"}]}])"));
        knob = dynamic_cast<RectTransform*>(&Find("UI/Controls/Stick/Knob")->transform());
        // Both handlers capture this fixture and the events are static, so nothing may raise them
        // once the fixture is gone.
        InputManager::onInputEvent.Subscribe([this](const std::string& a, BUTTONSTATE s) { actions.emplace_back(a, s); });
        InputManager::onDirectionInputEvent.Subscribe([this](Vector2 d, bool) { directions.push_back(d); });
        // Lets the components start before any key is queued: the input manager switches itself to
        // the touch screen in its start step.
        Step(2);
    }
    Input& input() { return *world->GetSubsystem<Input>(); }
    // Queues the change, then runs the frames that deliver it, so two Key calls land in different
    // frames. A test that needs two changes in one frame calls QueueKey itself.
    void Key(KeyCode k, bool down, int frames = 1) {
        input().QueueKey(k, down);
        Step(frames);
    }
    using A = std::pair<std::string, BUTTONSTATE>;
};

}  // namespace

TEST_F(Desktop, AHeldKeyIsAFingerHeldOnItsButton) {
    Key(KeyCode::J, true, 3);
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}}));
    Key(KeyCode::J, false, 3);
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}, {"Punch", BUTTONSTATE::RELEASE}}));
    // Either key of a control works it; a controller button too.
    Key(KeyCode::RightShift, true, 2);
    Key(KeyCode::RightShift, false, 2);
    // Not released again: the touch check at the end needs this finger still down.
    input().QueueKey(KeyCode::JoystickX, true);
    Step(2);
    // Punch press and release, Run press and release, then this Punch press: 2 + 2 + 1.
    EXPECT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[2], (A{"Run", BUTTONSTATE::PRESS}));
    EXPECT_EQ(actions[4], (A{"Punch", BUTTONSTATE::PRESS}));
    // The fingers are the component's own, above the window's.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_GE(input().GetTouch(0).fingerId, DesktopControls::kFirstFinger);
}

TEST_F(Desktop, TwoControlsAtOnceAreTwoFingers) {
    Key(KeyCode::J, true);
    Key(KeyCode::LeftShift, true, 2);
    EXPECT_EQ(input().touchCount(), 2);
    EXPECT_EQ(actions.size(), 2u);
}

TEST_F(Desktop, DirectionKeysHoldTheStickTowardsTheirDirection) {
    // The scene names no keys for the stick, so the direction keys used here are the component's
    // own.
    Key(KeyCode::A, true, 4);
    EXPECT_NEAR(knob->anchoredPosition().x, -50, 1e-3f);  // out to the stick's radius
    EXPECT_NEAR(knob->anchoredPosition().y, 0, 1e-3f);
    ASSERT_FALSE(directions.empty());
    EXPECT_EQ(directions.back(), (Vector2{-1, 0}));
    Key(KeyCode::UpArrow, true, 2);  // diagonals are a direction of their own
    // (-1, 1) has length 1.4142, so each part becomes 1 / 1.4142 = 0.7071.
    EXPECT_NEAR(directions.back().x, -0.70710677f, 1e-5f);
    EXPECT_NEAR(directions.back().y, 0.70710677f, 1e-5f);
    Key(KeyCode::D, true, 2);  // left and right together cancel out, up stays
    EXPECT_NEAR(directions.back().y, 1, 1e-5f);
    Key(KeyCode::A, false);
    Key(KeyCode::D, false);
    Key(KeyCode::UpArrow, false, 3);
    // The finger has lifted: the knob springs back.
    EXPECT_TRUE(Find("UI/Controls/Stick")->GetComponent<UIJoystick>()->returnToStartPos);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Desktop, TheControllerStickCountsPastItsDeadZone) {
    // 0.2 lies inside the dead zone, so the stick gets no finger at all, not even one resting at
    // its centre.
    input().QueueAxis("Joypad Left-Right", 0.2f);
    Step(3);
    EXPECT_EQ(input().touchCount(), 0);
    input().QueueAxis("Joypad Left-Right", 0.8f);
    input().QueueAxis("Joypad Up-Down", -0.6f);
    Step(3);
    ASSERT_FALSE(directions.empty());
    // 0.64 + 0.36 = 1: the push already has length 1, so normalising leaves both parts as they
    // were queued.
    EXPECT_NEAR(directions.back().x, 0.8f, 1e-4f);
    EXPECT_NEAR(directions.back().y, -0.6f, 1e-4f);
}

TEST_F(Desktop, ControlsThatAreNotShownGetNoFinger) {
    Find("UI/Controls")->SetActive(false);
    Key(KeyCode::J, true, 2);
    Key(KeyCode::A, true, 2);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_TRUE(actions.empty());
    Find("UI/Controls")->SetActive(true);
    Step(3);
    EXPECT_EQ(input().touchCount(), 2);  // still held: now they land
    // Only Punch is listed: the other finger is on the stick, which reports directions and not
    // actions.
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}}));
}

TEST_F(Desktop, ACoveredControlGetsItsFingerOnceUncovered) {
    GameObject* cover = world->CreateGameObject("Cover", &Find("UI")->transform());
    cover->AddComponent<Image>();  // a full-size image on top of the controls, as a fade is
    auto* rt = dynamic_cast<RectTransform*>(cover->UseTransformType(RectTransform::StaticType()));
    ASSERT_NE(rt, nullptr);
    // Anchors in opposite corners with no offset stretch the cover over the whole canvas, Punch
    // button included.
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Key(KeyCode::J, true, 3);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_TRUE(actions.empty());
    // Only the image is switched off. J has been down all along, so the press arrives without a
    // new key event.
    cover->GetComponent<Image>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}}));
}

TEST_F(Desktop, DisablingLiftsEveryFinger) {
    Key(KeyCode::J, true);
    Key(KeyCode::S, true, 3);
    EXPECT_EQ(input().touchCount(), 2);
    Find("UI")->GetComponent<DesktopControls>()->SetEnabled(false);
    Step(2);
    EXPECT_EQ(input().touchCount(), 0);
    // The lifted finger reaches the button as an ordinary release, so Punch is not left pressed.
    EXPECT_EQ(actions.back(), (A{"Punch", BUTTONSTATE::RELEASE}));
    // A scene load takes the fingers away too.
    Find("UI")->GetComponent<DesktopControls>()->SetEnabled(true);
    // J and S were never released, so enabling the component is enough to bring both fingers back.
    Step(3);
    EXPECT_EQ(input().touchCount(), 2);
    ASSERT_TRUE(LoadScene("Empty", "[]"));
    Step(2);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Desktop, AKeyTappedBetweenTwoFramesIsStillAPress) {
    // Down and up before the frame reads the keys: the button still gets its finger for a frame.
    input().QueueKey(KeyCode::J, true);
    input().QueueKey(KeyCode::J, false);
    Step(4);
    // Neither half of the tap may be lost, and the press has to come before the release.
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}, {"Punch", BUTTONSTATE::RELEASE}}));
    EXPECT_EQ(input().touchCount(), 0);
}
