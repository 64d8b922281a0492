// The player's own controls in the shipped LEVEL 1: the layout editor, the floating stick and
// the left-handed mirror, remapped keys, the controller hiding the touch controls, and Back.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../frame/GameFixture.h"
#include "game/fight/unit/HitFeel.h"
#include "game/input/ControlLayout.h"
#include "game/input/ControllerPresence.h"
#include "game/input/InputManager.h"
#include "game/input/TouchLayout.h"
#include "game/menus/ControlsEditor.h"
#include "game/menus/FarstScren.h"
#include "game/menus/KeyRemapPanel.h"
#include "game/ui/MenuFocus.h"
#include "game/ui/UIManager.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSubsystem.h"

using namespace engine;
using namespace game;

namespace {

struct PlayerControls : game::testing::ShippedGameFixture {
    Prefs store;  // outlives the worlds: the next start reads what the last one stored
    std::vector<std::pair<std::string, BUTTONSTATE>> actions;
    std::vector<Vector2> directions;

    void Start(int w = 1280, int h = 720, const char* scene = "LEVEL 1") {
        world.reset();
        world = std::make_unique<World>();
        world->SetPrefs(&store);
        world->screen.width = w;
        world->screen.height = h;
        ASSERT_TRUE(world->LoadSceneNow(scene));
        StepSeconds(1.0f);
        InputManager::onInputEvent.Subscribe([this](const std::string& a, BUTTONSTATE s) { actions.emplace_back(a, s); });
        InputManager::onDirectionInputEvent.Subscribe([this](Vector2 d, bool) { directions.push_back(d); });
    }
    void Play() {
        world->FindObjectOfType<FarstScren>()->DisableAllScreens();  // the PLAY button
        StepSeconds(1.0f);
        ASSERT_TRUE(Find("UI/TouchScreenControls")->activeInHierarchy());
    }
    void Show(const std::string& screen) {
        world->FindObjectOfType<UIManager>()->ShowMenu(screen);
        Step(2);
    }
    Input& input() { return *world->GetSubsystem<Input>(); }
    TouchLayout& layout() { return *world->FindObjectOfType<TouchLayout>(true); }
    Vector2 Centre(const std::string& path) {
        Vector2 p;
        EXPECT_TRUE(world->GetSubsystem<UiSubsystem>()->ElementCentre(*Find(path), p)) << path;
        return p;
    }
    void Touch(int finger, TouchPhase phase, Vector2 at, int frames = 1) {
        input().QueuePointer(finger, phase, at);
        Step(frames);
    }
    void Key(KeyCode k, int frames = 2) {
        input().QueueKey(k, true);
        Step();
        input().QueueKey(k, false);
        Step(frames);
    }
    bool Active(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    float Alpha(const std::string& control) {
        return CanvasGroup::AlphaAt(*Find("UI/TouchScreenControls/" + control));
    }
    std::string Status(const std::string& path) { return Find(path)->GetComponent<Text>()->text; }
};

}  // namespace

// The rules of a layout, on the 1280 x 720 plane.
TEST(ControlLayoutRules, OnScreenApartAndClearOfTheBandAndTheHudButtons) {
    const Vector2 plane{1280, 720};
    const std::vector<Rect> hud = {{1100, 620, 200, 100}};
    struct Case {
        const char* what;
        ControlCircle moved;
        LayoutFault fault;
    } cases[] = {
        {"free", {{640, 360}, 60}, LayoutFault::None},
        {"past the left edge", {{40, 360}, 60}, LayoutFault::OffScreen},
        {"past the top", {{640, 690}, 60}, LayoutFault::OffScreen},
        {"on the other control", {{300, 300}, 60}, LayoutFault::Overlap},
        {"touching it", {{300 + 139, 200}, 60}, LayoutFault::Overlap},
        {"just beside it", {{300 + 141, 200}, 60}, LayoutFault::None},
        {"in the banner's strip", {{640, 100}, 60}, LayoutFault::AdBand},
        {"beside the strip", {{200, 100}, 60}, LayoutFault::None},
        {"on END", {{1100, 580}, 60}, LayoutFault::HudButton},
    };
    for (const Case& c : cases) {
        const std::vector<ControlCircle> controls = {{{300, 200}, 80}, c.moved};
        const LayoutCheck check = CheckLayout(controls, plane, Rect{276, 0, 728, 72}, hud, 1);
        EXPECT_EQ(check.fault, c.fault) << c.what;
        if (c.fault == LayoutFault::Overlap) {
            EXPECT_EQ(check.other, 0) << c.what;
        }
    }
}

// On landscape phones the shipped layout keeps clear of the banner's place too; a 4:3 screen's
// banner is wider than the corners leave, and the controls' screen steps over it when one shows.
TEST_F(PlayerControls, TheShippedLayoutKeepsTheRulesOnEveryShapeAndBothHands) {
    for (int left = 0; left < 2; ++left)
        for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1024, 768}}) {
            store.SetInt("Controls.LeftHanded", left);
            Start(w, h);
            Play();
            std::optional<Rect> band;
            if (w * 9 >= h * 16) band = layout().AdBand();
            const LayoutCheck check = CheckLayout(layout().Shown(), layout().PlaneSize(), band, {});
            EXPECT_TRUE(check) << w << "x" << h << (left ? " left" : "") << ": control " << check.control
                               << " fault " << FaultText(check.fault);
        }
}

TEST_F(PlayerControls, ALayoutDraggedAndResizedIsStoredAndComesBackOnThreeShapes) {
    const std::filesystem::path dir =
        std::filesystem::path(FB_TEST_BINARY_DIR) / ("layout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(store.Open(dir).ok());
    Start();
    Show("SETTINGS");
    world->FindObjectOfType<UIManager>()->ShowMenu("ControlsEditor");
    Step(2);
    ASSERT_TRUE(Active("UI/ControlsEditor") && Active("UI/TouchScreenControls"));
    TouchLayout& l = layout();
    const int punch = l.IndexOf("Punch"), kick = l.IndexOf("Kick");
    ASSERT_GE(punch, 0);
    ASSERT_GE(kick, 0);

    // Drag PUNCH up and left by its middle: it lands on the grid.
    const Vector2 from = Centre("UI/TouchScreenControls/Punch");
    Touch(1, TouchPhase::Began, from);
    Touch(1, TouchPhase::Moved, from + Vector2{-100, 150});
    Touch(1, TouchPhase::Moved, {1003, 397});
    Touch(1, TouchPhase::Ended, {1003, 397});
    ControlCircle c = l.ShownCircle(punch);
    EXPECT_NEAR(c.centre.x, 1000, 0.01f);
    EXPECT_NEAR(c.centre.y, 400, 0.01f);
    EXPECT_NEAR(c.radius, 70, 0.01f);

    // Then by the dot on its ring, out to a diameter of 180.
    const Vector2 dot = c.centre + Vector2{70, 70} * 0.70710678f;
    Touch(1, TouchPhase::Began, dot);
    Touch(1, TouchPhase::Moved, c.centre + Vector2{90, 90} * 0.70710678f);
    Touch(1, TouchPhase::Ended, c.centre + Vector2{90, 90} * 0.70710678f);
    EXPECT_NEAR(l.ShownCircle(punch).radius, 90, 0.01f);

    // KICK dragged onto PUNCH is refused: it stays, and the editor says why.
    const ControlCircle kickBefore = l.ShownCircle(kick);
    Touch(2, TouchPhase::Began, kickBefore.centre);
    Touch(2, TouchPhase::Moved, {1000, 380});
    EXPECT_EQ(l.ShownCircle(kick).centre, kickBefore.centre);
    EXPECT_EQ(Status("UI/ControlsEditor/Bar/Status"), "Controls can't overlap");
    Touch(2, TouchPhase::Ended, {1000, 380});
    EXPECT_TRUE(CheckLayout(l.Shown(), l.PlaneSize(), std::nullopt, {}));
    // PUNCH at half opacity, by the slider.
    Touch(3, TouchPhase::Began, l.ShownCircle(punch).centre);
    Touch(3, TouchPhase::Ended, l.ShownCircle(punch).centre);
    world->FindObjectOfType<ControlsEditor>()->opacity->SetValue(0.5f);
    Step();
    EXPECT_NEAR(Alpha("Punch"), 0.5f, 1e-4f);

    // Stored, to disk; the next start on three shapes shows it.
    world.reset();
    ASSERT_TRUE(store.Close().ok());
    for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1024, 768}}) {
        Prefs again;
        ASSERT_TRUE(again.Open(dir).ok());
        EXPECT_EQ(again.GetInt("Controls.Layout"), 1);
        world = std::make_unique<World>();
        world->SetPrefs(&again);
        world->screen.width = w;
        world->screen.height = h;
        ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
        StepSeconds(0.5f);
        world->FindObjectOfType<FarstScren>()->DisableAllScreens();
        StepSeconds(0.5f);
        TouchLayout& shown = layout();
        const Vector2 plane = shown.PlaneSize();
        const ControlCircle p = shown.ShownCircle(shown.IndexOf("Punch"));
        const std::string shape = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_NEAR(p.centre.x / plane.x, 1000.0f / 1280.0f, 1e-3f) << shape;
        EXPECT_NEAR(p.centre.y / plane.y, 400.0f / 720.0f, 1e-3f) << shape;
        EXPECT_NEAR(p.radius, 90, 0.5f) << shape;
        EXPECT_TRUE(CheckLayout(shown.Shown(), plane, std::nullopt, {})) << shape;
        EXPECT_NEAR(Alpha("Punch"), 0.5f, 1e-4f) << shape;
        EXPECT_NEAR(Alpha("Kick"), 1.0f, 1e-4f) << shape;
        world.reset();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(PlayerControls, ALayoutThatNoLongerFitsIsShrunkOrGivenUp) {
    // Two controls stored side by side on a wide screen come together on a narrower one.
    store.SetInt("Controls.Layout", 1);
    const auto put = [&](const char* name, float x, float y, int size) {
        store.SetInt(std::string("Controls.") + name + ".X", static_cast<int>(x * 10000));
        store.SetInt(std::string("Controls.") + name + ".Y", static_cast<int>(y * 10000));
        store.SetInt(std::string("Controls.") + name + ".Size", size);
    };
    put("Punch", 0.60f, 0.5f, 120);
    put("Kick", 0.68f, 0.5f, 120);  // 125 units apart on 1560, 102 on 1280
    Start(1280, 720);
    Play();
    TouchLayout& l = layout();
    EXPECT_TRUE(CheckLayout(l.Shown(), l.PlaneSize(), std::nullopt, {}));
    EXPECT_LT(l.ShownCircle(l.IndexOf("Punch")).radius, 60);
    EXPECT_NEAR(l.ShownCircle(l.IndexOf("Punch")).centre.x, 768, 0.5f);  // still where the player put it

    put("Kick", 0.60f, 0.5f, 120);  // on top of each other: nothing helps, the default shows
    Start(1280, 720);
    Play();
    EXPECT_TRUE(CheckLayout(layout().Shown(), layout().PlaneSize(), std::nullopt, {}));
    EXPECT_NEAR(layout().ShownCircle(layout().IndexOf("Punch")).radius, 70, 0.01f);
    EXPECT_TRUE(log.Contains("controls: the saved layout does not fit this screen; showing the default"));
}

TEST_F(PlayerControls, TheFloatingStickComesToTheThumbAndTheLeftHandedMirrorMovesEverything) {
    store.SetInt("Controls.FloatingStick", 1);
    Start();
    Play();
    const Vector2 home = Centre("UI/TouchScreenControls/Joystick");
    const Vector2 thumb{420, 330};
    directions.clear();
    Touch(0, TouchPhase::Began, thumb);
    EXPECT_LT(Vector2::Distance(Centre("UI/TouchScreenControls/Joystick"), thumb), 0.01f);
    ASSERT_FALSE(directions.empty());
    EXPECT_EQ(directions.back(), Vector2::zero());  // the origin is where the thumb is
    Touch(0, TouchPhase::Moved, thumb + Vector2{60, 0});
    EXPECT_NEAR(directions.back().x, 1, 1e-5f);
    Touch(0, TouchPhase::Ended, thumb + Vector2{60, 0});
    EXPECT_LT(Vector2::Distance(Centre("UI/TouchScreenControls/Joystick"), home), 0.01f);
    // A button still takes its own touch.
    actions.clear();
    Touch(1, TouchPhase::Began, Centre("UI/TouchScreenControls/Punch"));
    Touch(1, TouchPhase::Ended, Centre("UI/TouchScreenControls/Punch"));
    EXPECT_EQ(actions.front(), (std::pair<std::string, BUTTONSTATE>{"Punch", BUTTONSTATE::PRESS}));
    // The keyboard's finger lands on the zone over the stick and steers all the same.
    directions.clear();
    input().QueueKey(KeyCode::LeftArrow, true);
    Step(4);
    ASSERT_FALSE(directions.empty());
    EXPECT_NEAR(directions.back().x, -1, 1e-5f);
    input().QueueKey(KeyCode::LeftArrow, false);
    Step(2);

    // Left-handed: the buttons at the bottom left, the stick and its zone on the right.
    store.SetInt("Controls.LeftHanded", 1);
    Start();
    Play();
    EXPECT_LT(Centre("UI/TouchScreenControls/Punch").x, 200);
    EXPECT_GT(Centre("UI/TouchScreenControls/Joystick").x, 1000);
    Touch(0, TouchPhase::Began, {900, 300});
    EXPECT_LT(Vector2::Distance(Centre("UI/TouchScreenControls/Joystick"), {900, 300}), 0.01f);
    Touch(0, TouchPhase::Ended, {900, 300});
    Touch(0, TouchPhase::Began, {300, 400});  // the other half: no stick there
    EXPECT_GT(Centre("UI/TouchScreenControls/Joystick").x, 1000);
    Touch(0, TouchPhase::Ended, {300, 400});
    // The editor opens on the stored switches.
    Show("ControlsEditor");
    EXPECT_EQ(Status("UI/ControlsEditor/Bar/Hand/Label"), "LEFT-HANDED");
    EXPECT_EQ(Status("UI/ControlsEditor/Bar/Stick/Label"), "STICK: FLOATING");
}

TEST_F(PlayerControls, ARemappedKeyWorksItsActionAndADuplicateIsRefused) {
    Start();
    Show("ControlKeys");
    auto* panel = world->FindObjectOfType<KeyRemapPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Status("UI/ControlKeys/Panel/Rows/Punch/Key/Label"), "J");
    panel->Listen("Punch/Key");
    Key(KeyCode::P);
    EXPECT_EQ(Status("UI/ControlKeys/Panel/Rows/Punch/Key/Label"), "P");
    panel->Listen("Kick/Key");
    Key(KeyCode::P);
    EXPECT_EQ(Status("UI/ControlKeys/Panel/Status"), "P is already used by PUNCH");
    EXPECT_EQ(Status("UI/ControlKeys/Panel/Rows/Kick/Key/Label"), "K");
    panel->Listen("Jump/Pad");
    Key(KeyCode::JoystickStart);
    EXPECT_EQ(Status("UI/ControlKeys/Panel/Status"), "PAD START is kept for PLAY");
    // Escape while waiting stops waiting, and does not also close the screen.
    panel->Listen("Kick/Key");
    Key(KeyCode::Escape);
    EXPECT_TRUE(Active("UI/ControlKeys"));
    EXPECT_FALSE(panel->listening());

    // In the round: P punches, J no longer does.
    Show("FarstScren");
    Play();
    actions.clear();
    Key(KeyCode::J, 3);
    EXPECT_TRUE(actions.empty());
    Key(KeyCode::P, 3);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front().first, "Punch");
}

TEST_F(PlayerControls, UntouchedControlsFadeWhenAskedAndComeBackAtATouch) {
    store.SetInt("Controls.FadeAtRest", 1);
    Start();
    Play();
    Touch(0, TouchPhase::Began, {640, 500});
    Touch(0, TouchPhase::Ended, {640, 500});
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(Alpha("Punch"), 1);
    StepSeconds(1.5f);
    EXPECT_NEAR(Alpha("Punch"), 0.3f, 1e-4f);
    EXPECT_NEAR(Alpha("Joystick"), 0.3f, 1e-4f);
    Touch(0, TouchPhase::Began, {640, 500});
    EXPECT_FLOAT_EQ(Alpha("Punch"), 1);
    Touch(0, TouchPhase::Ended, {640, 500});
}

TEST_F(PlayerControls, AControllerHidesTheTouchControlsAndATouchBringsThemBack) {
    Start();
    Play();
    EXPECT_FLOAT_EQ(Alpha("Punch"), 1);
    actions.clear();
    input().QueueKey(KeyCode::JoystickX, true);
    StepSeconds(0.5f);
    EXPECT_TRUE(ControllerPresence::inUse);
    EXPECT_FLOAT_EQ(Alpha("Punch"), 0);
    EXPECT_FLOAT_EQ(Alpha("Joystick"), 0);
    ASSERT_FALSE(actions.empty());  // hidden, the button still works for the controller
    EXPECT_EQ(actions.front().first, "Punch");
    input().QueueKey(KeyCode::JoystickX, false);
    Step(2);
    // A blow landed while the controller is in hand is felt; with hit feel off it is not.
    const int before = input().recordedRumble().count;
    DamageObject blow;
    blow.damage = 5;
    HitStop::Request(*world, blow);
    EXPECT_EQ(input().recordedRumble().count, before + 1);
    EXPECT_GT(input().recordedRumble().last.lowFrequency, 0.5f);
    world->prefs().SetInt("HitFeel", 2);
    HitStop::Request(*world, blow);
    EXPECT_EQ(input().recordedRumble().count, before + 1);

    Touch(0, TouchPhase::Began, {640, 500});
    EXPECT_FALSE(ControllerPresence::inUse);
    EXPECT_FLOAT_EQ(Alpha("Punch"), 1);
    Touch(0, TouchPhase::Ended, {640, 500});
    // No controller, no rumble.
    world->prefs().SetInt("HitFeel", 1);
    HitStop::Request(*world, blow);
    EXPECT_EQ(input().recordedRumble().count, before + 1);
}

TEST_F(PlayerControls, TheControllerWorksTheMenusWithAVisibleFocus) {
    Start();
    auto* focus = world->FindObjectOfType<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(Active("UI/Focus"));
    Key(KeyCode::JoystickDPadDown);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->gameObject().name, "Play");  // the screen's biggest button first
    EXPECT_TRUE(Active("UI/Focus"));
    Key(KeyCode::JoystickA);
    StepSeconds(1.0f);
    EXPECT_TRUE(Active("UI/HUD"));  // A pressed PLAY
    EXPECT_FALSE(Active("UI/Focus"));  // in the round the d-pad steers the fighter
}

TEST_F(PlayerControls, BackClosesThePanelsInOrderAndAsksBeforeLeavingARound) {
    Start();
    Show("SETTINGS");
    world->FindObjectOfType<UIManager>()->ShowMenu("ControlsEditor");
    Step(2);
    Key(KeyCode::Escape);
    EXPECT_TRUE(Active("UI/SETTINGS"));
    EXPECT_FALSE(Active("UI/ControlsEditor"));
    Key(KeyCode::JoystickBack);  // the controller's Back is the same
    EXPECT_FALSE(Active("UI/SETTINGS"));
    EXPECT_TRUE(Active("UI/FarstScren"));
    Key(KeyCode::Escape);  // nothing open: the first screen stays
    EXPECT_TRUE(Active("UI/FarstScren"));

    Play();
    Find("UI/HUD/Pause/Button")->GetComponent<Button>()->Click();
    Step();
    ASSERT_TRUE(Active("UI/HUD/Pause/Panel"));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active("UI/HUD/Pause/Panel"));
    EXPECT_FLOAT_EQ(world->time.timeScale, 1);

    Key(KeyCode::Escape);
    EXPECT_TRUE(Active("UI/HUD/LeaveRound/Panel"));
    EXPECT_FALSE(Active("UI/GameOver"));
    EXPECT_FLOAT_EQ(world->time.timeScale, 0);
    EXPECT_FALSE(Active("UI/TouchScreenControls"));
    Key(KeyCode::Escape);  // Back again: stay
    EXPECT_FALSE(Active("UI/HUD/LeaveRound/Panel"));
    EXPECT_FLOAT_EQ(world->time.timeScale, 1);
    EXPECT_TRUE(Active("UI/TouchScreenControls"));

    // END asks too; leaving shows what END showed.
    Find("UI/HUD/End")->GetComponent<Button>()->Click();
    Step();
    EXPECT_TRUE(Active("UI/HUD/LeaveRound/Panel"));
    EXPECT_FALSE(Active("UI/GameOver"));
    Find("UI/HUD/LeaveRound/Panel/Card/Leave")->GetComponent<Button>()->Click();
    Step(2);
    EXPECT_TRUE(Active("UI/GameOver"));
    EXPECT_FLOAT_EQ(world->time.timeScale, 1);
}

// The red-light round has no END (its pause panel restarts it): Back pauses there.
TEST_F(PlayerControls, BackPausesARoundWithoutEnd) {
    Start(1280, 720, "RedLightField");
    Play();
    ASSERT_FALSE(Active("UI/HUD/End"));
    Key(KeyCode::Escape);
    EXPECT_TRUE(Active("UI/HUD/Pause/Panel"));
    EXPECT_FALSE(Active("UI/HUD/LeaveRound/Panel"));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Active("UI/HUD/Pause/Panel"));
    EXPECT_FLOAT_EQ(world->time.timeScale, 1);
}
