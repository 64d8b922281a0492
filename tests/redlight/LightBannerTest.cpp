#include <gtest/gtest.h>

#include <functional>

#include "RedLightFixture.h"
#include "game/base/GamePause.h"
#include "game/ui/UIManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/LightBanner.h"

using namespace engine;
using namespace game;

namespace {

// The banner as the field has it (a plate and fitted words on a canvas of its own), with the
// clock and the indicator, optionally a bare player and a screen manager with the first screen
// and the HUD.
struct Banner : game::testing::RedLightFixture {
    static constexpr float kGone = 0.18f + 1.2f + 0.35f;  // pop in, hold, fade out

    static std::string Objects() {
        return R"({"name": "Banner Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "LightBanner", "maxWidth": 520, "banner": {"ref": "banner"}, "plate": {"ref": "plate"}, "label": {"ref": "words"}}],
           "children": [{"name": "Banner", "id": "banner", "components": [
               {"type": "RectTransform", "sizeDelta": [520, 100]}, {"type": "CanvasGroup"}], "children": [
             {"name": "Plate", "id": "plate", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image", "shape": "RoundedRect"}]},
             {"name": "Words", "id": "words", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -12]},
               {"type": "Text", "font": "Bold", "bestFit": true, "minSize": 30, "maxSize": 72}]}]}]})";
    }
    static constexpr const char* kPlayer = R"({"name": "Player", "tag": "Player", "components": [{"type": "PlayerCombat"}]})";
    static constexpr const char* kScreens = R"({"name": "UI", "components": [{"type": "UIManager", "UI_fader": {"ref": "fader"}, "UIMenus": [
          {"UI_Name": "FarstScren", "UI_Gameobject": {"ref": "first"}}, {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}]}],
        "children": [{"name": "FarstScren", "id": "first"}, {"name": "HUD", "id": "hud"},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Fader", "id": "fader", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#000000"},
              {"type": "UIFader", "img": {"ref": "black"}}], "children": [
              {"name": "Black", "id": "black", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#00000000"}]}]}]}]})";

    void Build(bool withClock = true, const std::string& more = "") {
        const std::string objects = Objects() + (more.empty() ? "" : ",\n" + more);
        if (withClock)
            ASSERT_TRUE(BuildLevel(objects));
        else
            ASSERT_TRUE(LoadScene("Banner", "[" + objects + "]"));
        Step();
    }
    LightBanner& banner() { return *Find("Banner Canvas")->GetComponent<LightBanner>(); }
    bool Up() { return Find("Banner Canvas/Banner")->activeSelf() && !banner().shownText().empty(); }
    std::string Words() { return Find("Banner Canvas/Banner/Words")->GetComponent<Text>()->text; }
    Color Plate() { return Find("Banner Canvas/Banner/Plate")->GetComponent<Image>()->color; }
    float Alpha() { return Find("Banner Canvas/Banner")->GetComponent<CanvasGroup>()->alpha; }
    float Scale() { return Find("Banner Canvas/Banner")->transform().localScale().x; }
    // The light changes in the next frame: the clock passes `threshold`.
    void ChangeAt(float threshold) { SetClock(threshold + 0.5f * kFrame); }
    void Expect(const char* words) {
        ASSERT_TRUE(Up());
        EXPECT_EQ(Words(), words);
        EXPECT_EQ(banner().shownText(), words);
        EXPECT_EQ(Plate(), std::string(words) == "RED LIGHT" ? banner().redColor : banner().greenColor);
    }
};

}  // namespace

// Every change of the clock's schedule pops the banner with that light's words and colour, in
// the frame of the change; it holds, fades and goes, and stays away while the light stays.
TEST_F(Banner, EachChangeOfTheScheduleIsToldOnceAndThenGoes) {
    Build();
    Step(10);
    EXPECT_FALSE(Up()) << "the opening's green is no change";
    struct Case {
        float threshold;
        const char* words;
    } cases[] = {{115, "RED LIGHT"}, {100, "GREEN LIGHT"}, {95, "RED LIGHT"}, {80, "GREEN LIGHT"}, {75, "RED LIGHT"},
                 {60, "GREEN LIGHT"}, {55, "RED LIGHT"}, {40, "GREEN LIGHT"}, {35, "RED LIGHT"}, {15, "GREEN LIGHT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        ChangeAt(c.threshold);
        Step();
        Expect(c.words);
        EXPECT_GT(Scale(), 1.2f) << "it pops in large";
        EXPECT_LT(Alpha(), 0.5f);
        StepSeconds(0.6f);
        Expect(c.words);
        EXPECT_FLOAT_EQ(Scale(), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        StepSeconds(kGone - 0.6f - 0.2f);
        Expect(c.words);
        EXPECT_LT(Alpha(), 1.0f) << "fading out";
        StepSeconds(0.25f);
        EXPECT_FALSE(Up());
        StepSeconds(1.0f);
        EXPECT_FALSE(Up()) << "no second banner while the light stays";
    }
}

// The banner reads the light the stick's check reads and nothing else: a change shown while the
// last banner is still up replaces it at once, and other values of the key tell nothing.
TEST_F(Banner, ItFollowsTheLightKeyAndOnlyItsTwoValues) {
    Build(false);
    prefs().SetInt("redgreen3", 3);
    Step();
    Expect("RED LIGHT");
    StepSeconds(0.5f);
    prefs().SetInt("redgreen3", 1);
    Step();
    Expect("GREEN LIGHT");
    EXPECT_LT(banner().age(), 0.02f) << "the new light pops in afresh";
    for (int other : {0, 2, 4, 500}) {
        prefs().SetInt("redgreen3", other);
        Step();
        Expect("GREEN LIGHT");
    }
    EXPECT_GT(banner().age(), 0.05f) << "no value but 3 and 1 pops it again";
    prefs().SetInt("redgreen3", 1);  // back from an unknown value to the same light
    StepSeconds(kGone);
    EXPECT_FALSE(Up());
    // The other light keys say nothing to it.
    prefs().SetInt("redgreen", 2);
    prefs().SetInt("redgreen2", 4);
    Step(5);
    EXPECT_FALSE(Up());
}

// Once the run is over the banner goes at once and tells no later light.
TEST_F(Banner, NoBannerOnceTheRunIsOver) {
    struct Case {
        const char* what;
        std::function<void(Banner&)> end;
        bool clockRanOut;
    } cases[] = {
        {"the player reached the finish", [](Banner&) { PlayerCombat::fin = true; }, false},
        {"the player was eliminated", [](Banner& f) { f.Find("Player")->GetComponent<PlayerCombat>()->DeathPlayer(); }, false},
        {"the clock ran out", [](Banner& f) { f.ChangeAt(0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(true, kPlayer);
        ChangeAt(55);
        Step();
        ChangeAt(40);
        Step();
        Expect("GREEN LIGHT");
        c.end(*this);
        Step();
        EXPECT_FALSE(Up()) << "gone in the frame the run ends";
        if (c.clockRanOut) {
            EXPECT_EQ(Pref("redgreen3"), 3) << "the final red";
            EXPECT_TRUE(Find("Player")->GetComponent<PlayerCombat>()->dead());
        } else {
            ChangeAt(35);
            Step();
            ChangeAt(15);
            Step();
        }
        StepSeconds(0.5f);
        EXPECT_FALSE(Up());
        EXPECT_TRUE(banner().shownText().empty());
    }
}

// Behind the first screen it keeps quiet; when the HUD comes up and the view has faded in it
// tells the light of the moment, so a round begun during a red starts with "RED LIGHT"; a
// pause or a screen over the HUD hides it.
TEST_F(Banner, TheRoundsScreenGatesItAndItsStartTellsTheLight) {
    Build(true, kScreens);
    UIManager& ui = *Find("UI")->GetComponent<UIManager>();
    ui.ShowMenu("FarstScren");
    StepSeconds(1.0f);
    ChangeAt(115);
    Step(2);
    EXPECT_FALSE(Up()) << "the first screen is up";
    StepSeconds(0.5f);
    ui.ShowMenu("HUD");
    Step();
    EXPECT_FALSE(Up()) << "the view is still dark";
    float waited = 0;
    while (!Up() && waited < 2) {
        Step();
        waited += kFrame;
    }
    EXPECT_GT(waited, 0.2f);
    EXPECT_LT(waited, 1.0f);
    EXPECT_LT(Find("UI/Canvas/Fader/Black")->GetComponent<Image>()->color.a, 0.41f);
    Expect("RED LIGHT");
    StepSeconds(kGone);
    EXPECT_FALSE(Up());
    ChangeAt(100);
    Step();
    Expect("GREEN LIGHT");
    // Paused: away at once; resumed: the light of the moment again.
    GamePause::paused = true;
    world->time.timeScale = 0;
    Step();
    EXPECT_FALSE(Up());
    StepSeconds(3.0f);
    EXPECT_FALSE(Up());
    GamePause::paused = false;
    world->time.timeScale = 1;
    Step();
    Expect("GREEN LIGHT");
    EXPECT_LT(banner().age(), 0.02f);
    ui.ShowMenu("FarstScren");
    Step();
    EXPECT_FALSE(Up());
}

// The banner is as wide as the canvas allows, and its words fit it on a phone held either way.
TEST_F(Banner, ItFitsLandscapeAndPortraitScreens) {
    struct Case {
        int width, height;
        float bannerWidth;  // canvas units: maxWidth, or the canvas width less the margins
    } cases[] = {{1280, 720, 520}, {2340, 1080, 520}, {720, 1560, 720.0f / (1560.0f / 720.0f) - 32}, {1080, 2400, 1080.0f / (2400.0f / 720.0f) - 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world->screen.width = c.width;
        world->screen.height = c.height;
        Build(false);
        prefs().SetInt("redgreen3", 3);
        Step();
        StepSeconds(0.5f);
        ASSERT_TRUE(Up());
        const auto* rt = dynamic_cast<const RectTransform*>(&Find("Banner Canvas/Banner")->transform());
        ASSERT_NE(rt, nullptr);
        EXPECT_NEAR(rt->size().x, c.bannerWidth, 0.5f);
        const Text& words = *Find("Banner Canvas/Banner/Words")->GetComponent<Text>();
        const auto* box = dynamic_cast<const RectTransform*>(&words.transform());
        ASSERT_NE(words.face(), nullptr) << "fonts";
        EXPECT_LE(words.PreferredSize().x, box->size().x) << "the words fit";
        EXPECT_GE(words.FittedSize(), 30.0f);
    }
}
