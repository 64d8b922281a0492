/*
 * Drives an on-screen stick and two buttons with queued finger events and checks what comes out of
 * InputManager's two events. Build loads the scene and subscribes to both; Touch then queues one
 * finger event and runs a frame, and whatever is raised collects in directions and actions. Each
 * test calls Build first, because stick and knob are null until then. Several tests clear the
 * lists midway, so that the counts that follow cover one phase of a gesture.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/input/InputManager.h"
#include "game/input/UIButton.h"
#include "game/input/UIJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using namespace game;

namespace {

// A 1280x720 canvas (one canvas unit per pixel) with a stick at its centre and two buttons.
struct TouchControls : game::testing::GameFixture {
    UIJoystick* stick = nullptr;
    RectTransform* knob = nullptr;
    std::vector<Vector2> directions;
    std::vector<std::pair<std::string, BUTTONSTATE>> actions;

    // stickFields is pasted as raw JSON behind the stick's radius, so a non-empty value must begin
    // with a comma. Without the manager the scene has no Input object, yet the subscriptions below
    // still work, since the events belong to the InputManager class and not to an instance. The
    // buttons' anchored positions count from the canvas centre, so tests touch them with the same
    // numbers.
    void Build(bool withManager = true, const std::string& stickFields = "") {
        std::string objects = R"([{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
               {"type": "Image", "shape": "Circle"},
               {"type": "UIJoystick", "handle": {"ref": "knob"}, "radius": 40)" + stickFields + R"(}],
             "children": [{"name": "Knob", "id": "knob", "components": [
               {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image", "shape": "Circle", "raycastTarget": false}]}]},
            {"name": "Punch", "components": [{"type": "RectTransform", "anchoredPosition": [500, -200], "sizeDelta": [100, 100]},
               {"type": "Image"}, {"type": "UIButton", "actionDown": "Punch", "actionUp": "Punch"}]},
            {"name": "Jump", "components": [{"type": "RectTransform", "anchoredPosition": [350, -250], "sizeDelta": [100, 100]},
               {"type": "Image"}, {"type": "UIButton", "actionDown": "Jump"}]}
          ]})";
        if (withManager) objects += R"(, {"name": "Input", "components": [{"type": "InputManager"}]})";
        ASSERT_TRUE(LoadScene("Controls", objects + "]"));
        stick = Find("Canvas/Stick")->GetComponent<UIJoystick>();
        knob = dynamic_cast<RectTransform*>(&Find("Canvas/Stick/Knob")->transform());
        ASSERT_NE(knob, nullptr);
        InputManager::onDirectionInputEvent.Subscribe([this](Vector2 d, bool) { directions.push_back(d); });
        InputManager::onInputEvent.Subscribe([this](const std::string& a, BUTTONSTATE s) { actions.emplace_back(a, s); });
        Step(2);  // the controls find the manager; the knob settles
        // A stick that has just been enabled springs back and may send zeros while it does;
        // dropping them lets the tests count from an empty list.
        directions.clear();
    }
    Input& input() { return *world->GetSubsystem<Input>(); }
    // The screen centre is the stick's centre.
    void Touch(int finger, TouchPhase phase, Vector2 fromCentre) {
        // Moves the origin from the stick's centre to the screen's corner: {500, -200}, the middle
        // of Punch, becomes pixel {1140, 160}. One event per frame keeps a press and its release
        // in separate frames.
        input().QueuePointer(finger, phase, Vector2{640, 360} + fromCentre);
        Step();
    }
};

}  // namespace

TEST_F(TouchControls, TheKnobFollowsTheFingerWithinItsRadius) {
    Build();
    // The knob stops at 40 units, but the direction sent has full length however small the push:
    // {10, 0} leaves the knob at 10 and still sends {1, 0}. For {-60, 80} the length is 100, so
    // the direction is {-0.6, 0.8} and the knob sits at 40 times that, {-24, 32}. A touch at the
    // exact centre has no direction and sends zero.
    struct Case {
        Vector2 touch, knob, sent;
    } cases[] = {{{100, 0}, {40, 0}, {1, 0}}, {{10, 0}, {10, 0}, {1, 0}}, {{0, -30}, {0, -30}, {0, -1}},
                 {{-60, 80}, {-24, 32}, {-0.6f, 0.8f}}, {{0, 0}, {0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        directions.clear();
        Touch(1, TouchPhase::Began, c.touch);
        EXPECT_NEAR(knob->anchoredPosition().x, c.knob.x, 1e-3f) << c.touch.x << "," << c.touch.y;
        EXPECT_NEAR(knob->anchoredPosition().y, c.knob.y, 1e-3f) << c.touch.x << "," << c.touch.y;
        ASSERT_EQ(directions.size(), 1u);
        EXPECT_NEAR(directions[0].x, c.sent.x, 1e-5f);
        EXPECT_NEAR(directions[0].y, c.sent.y, 1e-5f);
        EXPECT_FALSE(stick->returnToStartPos);
        Touch(1, TouchPhase::Ended, c.touch);
        // The release has started a spring back, so the knob is put at the centre by hand;
        // otherwise the next case could begin with it still on its way.
        stick->handle->SetAnchoredPosition({});  // start each case from rest
        Step();
    }
}

TEST_F(TouchControls, DragMovesTheKnobAndSendsEachMove) {
    Build();
    Touch(1, TouchPhase::Began, {10, 0});
    Touch(1, TouchPhase::Moved, {30, 30});
    Touch(1, TouchPhase::Moved, {0, 90});
    EXPECT_NEAR(knob->anchoredPosition().y, 40, 1e-3f);
    // One direction for the press and one for each move. The second touch, {30, 30}, gives 0.7071
    // on both axes; the third lies straight up.
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_NEAR(directions[1].x, 0.70710677f, 1e-5f);
    EXPECT_NEAR(directions[2].y, 1, 1e-5f);
    // A finger resting still sends nothing.
    Step(5);
    EXPECT_EQ(directions.size(), 3u);
    EXPECT_NEAR(stick->Coordinates().y, 1, 1e-5f);
}

TEST_F(TouchControls, AfterReleaseTheKnobSpringsBackSendingZeroUntilItIsThere) {
    Build(true, R"(, "autoReturnSpeed": 12)");
    Touch(1, TouchPhase::Began, {100, 0});
    directions.clear();
    Touch(1, TouchPhase::Ended, {100, 0});
    EXPECT_TRUE(stick->returnToStartPos);
    float last = knob->anchoredPosition().x;
    // frames counts the frames after the release frame, which Touch has already run. With 50 of
    // them, the release frame sends one zero and the first 49 one each, so the total equals frames
    // again. nearlyBack keeps the first frame with the knob less than 1 unit from the centre; -1
    // means not yet. The limit of 2000 ends the loop if the knob never arrives.
    int frames = 0, nearlyBack = -1;
    while (stick->returnToStartPos && frames < 2000) {
        Step();
        ++frames;
        float x = knob->anchoredPosition().x;
        if (nearlyBack < 0 && x < 1) nearlyBack = frames;
        EXPECT_LE(x, last);  // smoothly back, never past the centre
        EXPECT_GE(x, 0);
        last = x;
    }
    EXPECT_FALSE(stick->returnToStartPos);
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
    ASSERT_FALSE(directions.empty());
    for (Vector2 d : directions) EXPECT_EQ(d, Vector2::zero());
    // One per frame from the release on, the last frame (knob at the centre) excepted.
    EXPECT_EQ(static_cast<int>(directions.size()), frames);
    EXPECT_LE(nearlyBack, 20);  // within a third of a second at 60 frames a second
}

TEST_F(TouchControls, ARateTooHighForTheFrameTimeReturnsTheKnobAtOnce) {
    Build();  // the constructed default, 800 per second
    EXPECT_FLOAT_EQ(stick->autoReturnSpeed, 800);
    Touch(1, TouchPhase::Began, {-100, 0});
    Touch(1, TouchPhase::Ended, {-100, 0});
    // At 60 frames a second a rate of 800 comes to about 13 per frame, more than the whole way
    // back. The knob must then land exactly on the centre instead of shooting past it; the flag
    // may take one more frame to drop.
    Step();
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
    Step();
    EXPECT_FALSE(stick->returnToStartPos);
}

TEST_F(TouchControls, WithoutAnInputManagerTheKnobMovesButNothingIsSent) {
    Build(false);
    Touch(1, TouchPhase::Began, {20, 0});
    EXPECT_NEAR(knob->anchoredPosition().x, 20, 1e-3f);
    EXPECT_TRUE(directions.empty());
    EXPECT_TRUE(actions.empty());
    // A manager that turns up later is found by the stick and the buttons.
    world->CreateGameObject("Late")->AddComponent<InputManager>();
    Step();
    // Finger 1 has been down since before the manager existed. A single direction shows that the
    // earlier press was not held back and sent late.
    Touch(1, TouchPhase::Moved, {30, 0});
    EXPECT_EQ(directions.size(), 1u);
}

TEST_F(TouchControls, ButtonsRaiseTheirPressAndReleaseNames) {
    Build();
    Touch(2, TouchPhase::Began, {500, -200});
    Touch(2, TouchPhase::Ended, {500, -200});
    Touch(3, TouchPhase::Began, {350, -250});
    Touch(3, TouchPhase::Ended, {350, -250});
    using A = std::pair<std::string, BUTTONSTATE>;
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::PRESS}, {"Punch", BUTTONSTATE::RELEASE},
                                       {"Jump", BUTTONSTATE::PRESS}}));  // Jump has no release name
}

TEST_F(TouchControls, TwoThumbsWorkTheStickAndAButtonAtOnce) {
    Build();
    Touch(1, TouchPhase::Began, {0, 50});
    Touch(2, TouchPhase::Began, {500, -200});
    Touch(1, TouchPhase::Moved, {-50, 0});
    // The stick keeps following finger 1 although finger 2 went down after it; -50 is cut to the
    // radius of 40.
    EXPECT_NEAR(knob->anchoredPosition().x, -40, 1e-3f);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].first, "Punch");
    Touch(2, TouchPhase::Ended, {500, -200});
    EXPECT_FALSE(stick->returnToStartPos);  // the stick's finger is still down
    EXPECT_EQ(actions.size(), 2u);
}

TEST_F(TouchControls, EnablingTheStickStartsASpringBack) {
    Build();
    Find("Canvas/Stick")->SetActive(false);
    // The knob is moved while the stick is inactive, so it is the enabling below that has to bring
    // it back from 25.
    knob->SetAnchoredPosition({25, 0});
    Find("Canvas/Stick")->SetActive(true);
    EXPECT_TRUE(stick->returnToStartPos);
    EXPECT_EQ(stick->parentRect.get(), &Find("Canvas/Stick")->transform());
    Step(3);
    EXPECT_EQ(knob->anchoredPosition(), Vector2::zero());
}

TEST_F(TouchControls, ControlsHiddenUnderAFingerSendTheirRelease) {
    // The stick held off-centre and a button held, then the screen goes (a defeat screen, the
    // end of the scene): the stick sends its zero, the button its release, once each.
    Build();
    Touch(1, TouchPhase::Began, {30, 0});
    Touch(2, TouchPhase::Began, {500, -200});
    ASSERT_FALSE(directions.empty());
    ASSERT_EQ(directions.back(), (Vector2{1, 0}));
    directions.clear();
    actions.clear();
    // Hiding the parent canvas reaches both controls. No frame is run before the checks, so the
    // zero and the release must be sent during SetActive itself.
    Find("Canvas")->SetActive(false);
    using A = std::pair<std::string, BUTTONSTATE>;
    EXPECT_EQ(directions, (std::vector<Vector2>{{0, 0}}));
    EXPECT_EQ(actions, (std::vector<A>{{"Punch", BUTTONSTATE::RELEASE}}));
    // The fingers lift later: nothing more.
    Touch(1, TouchPhase::Ended, {30, 0});
    Touch(2, TouchPhase::Ended, {500, -200});
    Find("Canvas")->SetActive(true);
    Step(3);
    EXPECT_EQ(actions.size(), 1u);
    // Showing the stick again may start a spring back, so further zeros are allowed here, but no
    // other direction and no second release.
    for (const Vector2& d : directions) EXPECT_EQ(d, Vector2::zero());
    // Controls hidden while nobody touches them send nothing.
    directions.clear();
    Step(3);
    Find("Canvas")->SetActive(false);
    EXPECT_TRUE(directions.empty());
    EXPECT_EQ(actions.size(), 1u);
}
