/*
 * Checks how UIManager switches between named screens and how UIFader covers and clears the view.
 * Build loads a scene with three screens, a fader and, if asked, an input manager; the tests call
 * ShowMenu and CloseMenu and read which objects are active. A show hides the other screens unless
 * told not to, brings up the touch controls where the record and the input type call for them, and
 * starts a fade. The later tests follow the fade frame by frame through the image's alpha.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIManager.h"
#include "game/input/InputManager.h"
#include "platform/ui/Image.h"

using namespace engine;
using namespace game;

namespace {

// A UI of named screens and a fader, and, when asked, an input manager of the given type.
struct Screens : game::testing::GameFixture {
    UIManager* ui = nullptr;
    UIFader* fader = nullptr;
    Image* image = nullptr;

    // The menus argument is a complete JSON array whose refs may name hud, shop and controls. An
    // empty inputType leaves the scene without an input manager.
    void Build(const std::string& menus, const std::string& inputType = "") {
        // The fader object starts inactive with its image off and an alpha of 0.25, a value no
        // finished fade leaves behind.
        std::string objects = R"([{"name": "UI", "components": [{"type": "UIManager", "UI_fader": {"ref": "fader"},
            "UIMenus": )" + menus + R"(}],
          "children": [
            {"name": "HUD", "id": "hud"}, {"name": "Shop", "id": "shop"}, {"name": "Controls", "id": "controls"},
            {"name": "Fader", "id": "fader", "active": false, "components": [
              {"type": "Image", "color": [0, 0, 0, 0.25], "enabled": false}, {"type": "UIFader", "img": {"ref": "fader"}}]}
          ]})";
        if (!inputType.empty())
            objects += R"(, {"name": "Input", "components": [{"type": "InputManager", "inputType": ")" + inputType + "\"}]}";
        ASSERT_TRUE(LoadScene("Screens", objects + "]"));
        ui = Find("UI")->GetComponent<UIManager>();
        fader = Find("UI/Fader")->GetComponent<UIFader>();
        image = Find("UI/Fader")->GetComponent<Image>();
    }
    // Takes the object's name, not the UI_Name: the record TouchScreenControls is looked up here
    // as "Controls".
    bool Shown(const std::string& name) { return Find("UI/" + name)->activeSelf(); }
};

// The controls' own record carries showTouchControls too, which would make their show call itself
// if the manager did not except it.
const char* const kMenus = R"([
    {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}, "showTouchControls": true},
    {"UI_Name": "Shop", "UI_Gameobject": {"ref": "shop"}},
    {"UI_Name": "TouchScreenControls", "UI_Gameobject": {"ref": "controls"}, "showTouchControls": true}])";

}  // namespace

TEST_F(Screens, ANewManagerHidesEveryScreen) {
    Build(kMenus);
    EXPECT_FALSE(Shown("HUD") || Shown("Shop") || Shown("Controls"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Screens, AScreenWithTouchControlsShowsThemAndFadesInTwice) {
    Build(kMenus, "KEYBOARD");
    Step();  // the manager's start step selects the touch screen, whatever was configured
    ASSERT_EQ(world->FindObjectOfType<InputManager>()->inputType, INPUTTYPE::TOUCHSCREEN);
    ui->ShowMenu("Shop");
    // Lets the Shop's fade run out, so that the two fades counted below both come from showing the
    // HUD.
    Step(60);
    ui->ShowMenu("HUD");
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("Controls"));
    EXPECT_FALSE(Shown("Shop"));
    EXPECT_TRUE(Shown("Fader"));
    EXPECT_EQ(fader->activeFades(), 2);  // the show and its nested show of the controls

    // A screen without the flag closes the controls again.
    ui->ShowMenu("Shop");
    EXPECT_TRUE(Shown("Shop"));
    EXPECT_FALSE(Shown("HUD") || Shown("Controls"));
}

TEST_F(Screens, TouchControlsStayHiddenUnlessTheManagerReadsTheTouchScreen) {
    // The first two rows show the HUD before any step, while the configured type still holds. The
    // last has no input manager at all, so stepping first changes nothing.
    struct Case {
        const char* inputType;
        bool started;
    } cases[] = {{"KEYBOARD", false}, {"JOYPAD", false}, {"", true}};
    for (const Case& c : cases) {
        // Before its start step the configured type is in force.
        Build(kMenus, c.inputType);
        if (c.started) Step();
        ui->ShowMenu("HUD");
        EXPECT_TRUE(Shown("HUD")) << c.inputType;
        EXPECT_FALSE(Shown("Controls")) << c.inputType;
    }
}

TEST_F(Screens, TheControlsNeverDecideAboutThemselves) {
    Build(kMenus, "TOUCHSCREEN");
    ui->ShowMenu("TouchScreenControls");
    EXPECT_TRUE(Shown("Controls"));
    // A single fade shows that no nested show of the controls took place.
    EXPECT_EQ(fader->activeFades(), 1);
}

TEST_F(Screens, AnUnknownNameHidesAllShowsNothingLogsNothingAndStillFades) {
    Build(kMenus, "TOUCHSCREEN");
    // With false the other screens are left as they are. This show starts a fade as well, hence
    // the two counted at the end.
    ui->ShowMenu("Shop", false);
    ui->ShowMenu("Nothing");
    EXPECT_FALSE(Shown("HUD") || Shown("Shop") || Shown("Controls"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(fader->activeFades(), 2);
}

TEST_F(Screens, RecordsThatShareANameAreShownAndClosedTogether) {
    Build(R"([{"UI_Name": "Pair", "UI_Gameobject": {"ref": "hud"}}, {"UI_Name": "Pair", "UI_Gameobject": {"ref": "shop"}},
              {"UI_Name": "Single", "UI_Gameobject": {"ref": "controls"}}])");
    ui->ShowMenu("Single");
    // The false keeps Single open, so that closing Pair afterwards can be seen to touch only its
    // own two records.
    ui->ShowMenu("Pair", false);
    EXPECT_TRUE(Shown("HUD") && Shown("Shop") && Shown("Controls"));
    ui->CloseMenu("Pair");
    EXPECT_FALSE(Shown("HUD") || Shown("Shop"));
    EXPECT_TRUE(Shown("Controls"));
    ui->CloseMenu("Nothing");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Screens, RecordsWithoutAnObjectAreReportedAndTheOthersStillServed) {
    Build(R"([{"UI_Name": "Ghost"}, {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}])");
    // Hiding the screens on creation meets the record without an object and names it. Take also
    // empties the log, so the next list holds just what the two shows below add.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Null ref found in UI with name: Ghost"}));
    ui->ShowMenu("HUD");
    EXPECT_TRUE(Shown("HUD"));
    ui->ShowMenu("Ghost", false);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Null ref found in UI with name: Ghost", "no menu found with name: Ghost"}));
    ui->CloseMenu("Ghost");
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(Screens, WithoutAFaderScreensAreShownWithoutAFade) {
    Build(kMenus);
    // ShowMenu is also what activates the fader object; without the reference it stays inactive,
    // as Build left it.
    ui->UI_fader = nullptr;
    ui->ShowMenu("Shop");
    EXPECT_TRUE(Shown("Shop"));
    EXPECT_FALSE(Shown("Fader"));
}

TEST_F(Screens, TheViewAfterAShowIsCoveredAtOnceThenClearsWithoutTakingTouches) {
    Build(kMenus);
    Step();
    const float start = world->time.time;
    ui->ShowMenu("Shop");
    // Covered from the moment of the show: no glimpse of the screen, no flash to black later.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(image->enabled());
    struct Sample {
        float t, alpha;
        bool enabled, takesTouches;
    };
    std::vector<Sample> samples;
    // Runs past the whole course: covered until 0.3 s, fading until 0.8 s, then clear. The samples
    // are collected first and judged afterwards.
    while (world->time.time < start + 1.2f) {
        Step();
        samples.push_back({world->time.time - start, image->color.a, image->enabled(), image->raycastTarget});
    }
    float previous = 1.0f;
    for (const Sample& s : samples) {
        EXPECT_FALSE(s.enabled && s.takesTouches) << s.t;  // the screen under it takes the touches
        EXPECT_LE(s.alpha, previous) << s.t;                // never darker again
        previous = s.alpha;
        // Each phase is judged only inside its limits. Samples close to a boundary fall in no
        // branch, as the change may land on either side of a frame; the two checks above still
        // apply to them.
        if (s.t < 0.3f - 1e-4f) {
            EXPECT_FLOAT_EQ(s.alpha, 1.0f) << s.t;
            EXPECT_TRUE(s.enabled) << s.t;
        } else if (s.t > 0.3f + kFrame && s.t < 0.8f - 1e-4f) {  // the fade, linear in time
            // At 0.55 s, for example, a quarter second of the half has passed and the alpha should
            // be 0.5. The tolerance is the change that two frames make.
            EXPECT_NEAR(s.alpha, 1.0f - (s.t - 0.3f) / 0.5f, 2 * kFrame / 0.5f) << s.t;
            EXPECT_TRUE(s.enabled) << s.t;
        } else if (s.t > 0.8f + 3 * kFrame) {  // clear and out of the way
            EXPECT_FLOAT_EQ(s.alpha, 0.0f) << s.t;
            EXPECT_FALSE(s.enabled) << s.t;
        }
    }
    // Only the alpha changed.
    EXPECT_EQ((Color{image->color.r, image->color.g, image->color.b, 1}), Color::black());
    EXPECT_EQ(fader->activeFades(), 0);

    // A fade to black takes touches once it is drawn: nothing is pressed while the scene goes.
    fader->Fade(FADE::FadeOut, 0.2f, 0.1f);
    StepSeconds(0.5f);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(image->raycastTarget);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(Screens, AZeroLengthFadeEndsOneFrameAfterItsDelayAtItsTarget) {
    Build(kMenus);
    // No screen is shown in this test, so the inactive fader object has to be switched on by hand
    // for its fade to run.
    Find("UI/Fader")->SetActive(true);
    Step();
    fader->Fade(FADE::FadeOut, 0, 0.1f);
    const float start = world->time.time;
    while (!image->enabled() && world->time.time < start + 1) Step();
    // The frame in which the delay is over: the sequence has begun from its start value.
    EXPECT_NEAR(world->time.time - start, 0.1f, kFrame + 1e-4f);
    // The image was built with an alpha of 0.25, so zero here is the start value that the fade-out
    // has written.
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(image->enabled());  // a fade-out leaves the image on
    EXPECT_EQ(fader->activeFades(), 0);
}

TEST_F(Screens, FadesStandStillWhileGameTimeDoes) {
    Build(kMenus);
    Step();
    world->time.timeScale = 0;
    ui->ShowMenu("Shop");
    StepSeconds(2);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);  // covered from the request on
    // The request has covered the view, but its delay and fade run on game time, so the fade is
    // still pending after two seconds of standstill.
    EXPECT_EQ(fader->activeFades(), 1);
    world->time.timeScale = 1;
    // One second is enough for the 0.3 s of cover and the 0.5 s of fading that were held up.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(Screens, AFaderWithoutAnImageDoesNothing) {
    Build(kMenus);
    fader->img = nullptr;
    // Switched on so that the absent image is the one thing that keeps a fade from starting.
    Find("UI/Fader")->SetActive(true);
    fader->Fade(FADE::FadeIn, 0.5f, 0);
    // A value that is neither FadeIn nor FadeOut likewise leaves no running fade.
    fader->Fade(static_cast<FADE>(7), 0.5f, 0);
    EXPECT_EQ(fader->activeFades(), 0);
}
