/*
 * Checks the health bars on the HUD against a small scene of one player, two enemies and an
 * untagged crate. SubstractHealth on a unit raises the class-wide HealthSystem::onHealthChange,
 * and each bar decides from the unit whether the report is its own before it sets its slider and
 * name. Units also report once at start, so the bars already show something when a test begins.
 * Since that event is shared by the whole class, the fixture resets class-wide state both before
 * and after each test.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/fight/unit/HelthPlayerAndEnemy.h"
#include "game/hud/UIHUDHealthBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace game;

namespace {

// Stands in for the enemies' body component (the bar reads its enemyName) while the game has
// none of its own.
class FakeEnemyActions : public Component {
    FB_COMPONENT(FakeEnemyActions, Component)
public:
    std::string enemyName;
    // Lets the scene text below fill enemyName by that key.
    static void describe(TypeBuilder<FakeEnemyActions>& t) { t.field("enemyName", &FakeEnemyActions::enemyName); }
};

}  // namespace

// The static local registers the type once, on the first call, however often it is asked for. It
// goes under the name EnemyActions, not the class's own, because that is the type the scene text
// asks for.
const TypeInfo& FakeEnemyActions::StaticType() {
    static const TypeInfo& info = TypeRegistry::RegisterComponent<FakeEnemyActions>("EnemyActions");
    return info;
}

namespace {

// Tests depend on several details here. Brute stands after Thug, so its start report comes last.
// Hero and Crate give no MaxHp and run on the component's defaults. The enemy slider begins
// inactive, so a bar that shows must have switched it on. Pair refers to the same two sliders as
// the bars, through the ids ps and es.
const char* kHud = R"([
  {"name": "Hero", "tag": "Player", "components": [{"type": "HealthSystem", "PlayerName": "Kai",
     "HUDPortrait": {"shape": "RoundedRect", "color": "#FF8800"}}]},
  {"name": "Thug", "tag": "Enemy", "components": [{"type": "HealthSystem", "MaxHp": 10, "CurrentHp": 10},
     {"type": "EnemyActions", "enemyName": "Rocco"}]},
  {"name": "Brute", "tag": "Enemy", "components": [{"type": "HealthSystem", "MaxHp": 40, "CurrentHp": 30},
     {"type": "EnemyActions", "enemyName": "Vito"}]},
  {"name": "Crate", "components": [{"type": "HealthSystem"}]},
  {"name": "HUD", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "PlayerBar", "components": [{"type": "RectTransform"},
       {"type": "UIHUDHealthBar", "isPlayer": true, "HpSlider": {"ref": "ps"}, "nameField": {"ref": "pn"},
        "playerPortrait": {"ref": "pp"}}],
     "children": [
       {"name": "Slider", "id": "ps", "components": [{"type": "RectTransform", "sizeDelta": [300, 30]}, {"type": "Slider"}]},
       {"name": "Name", "id": "pn", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
       {"name": "Portrait", "id": "pp", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "EnemyBar", "components": [{"type": "RectTransform"},
       {"type": "UIHUDHealthBar", "HpSlider": {"ref": "es"}, "nameField": {"ref": "en"}}],
     "children": [
       {"name": "Slider", "id": "es", "active": false,
        "components": [{"type": "RectTransform", "sizeDelta": [300, 30]}, {"type": "Slider"}]},
       {"name": "Name", "id": "en", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Pair", "components": [{"type": "RectTransform"},
       {"type": "HelthPlayerAndEnemy", "HpSliderPlayer": {"ref": "ps"}, "HpSliderEnemy": {"ref": "es"}}]}]}])";

struct Bars : game::testing::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        engine::ResetClassWideState();
        // The game's own enemy component once it exists, else the stand-in under its name.
        if (!TypeRegistry::Find("EnemyActions")) FakeEnemyActions::StaticType();
        // The type must be registered by now, since loading looks up each component by its type
        // name. The step that follows lets the units send their start reports.
        ASSERT_TRUE(LoadScene("Hud", kHud));
        Step();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::ResetClassWideState();
    }
    HealthSystem* Health(const char* path) { return Find(path)->GetComponent<HealthSystem>(); }
    Slider* SliderAt(const char* path) { return Find(path)->GetComponent<Slider>(); }
    std::string TextAt(const char* path) { return Find(path)->GetComponent<Text>()->text; }
};

}  // namespace

TEST_F(Bars, ThePlayerBarShowsThePlayerOnly) {
    EXPECT_EQ(TextAt("HUD/PlayerBar/Name"), "Kai");
    auto* portrait = Find("HUD/PlayerBar/Portrait")->GetComponent<Image>();
    EXPECT_EQ(portrait->shape, SpriteShape::RoundedRect);
    EXPECT_EQ(portrait->color, Color::FromHex("#FF8800"));
    Slider* bar = SliderAt("HUD/PlayerBar/Slider");
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);  // the start report
    Health("Hero")->SubstractHealth(5);
    // Hero's default maximum is 20, so losing 5 leaves 15 of 20. The damage to Thug and Crate
    // below must not move this bar.
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    Health("Thug")->SubstractHealth(5);
    Health("Crate")->SubstractHealth(5);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_EQ(TextAt("HUD/PlayerBar/Name"), "Kai");
}

TEST_F(Bars, TheEnemyBarShowsTheEnemyThatChangedLast) {
    Slider* bar = SliderAt("HUD/EnemyBar/Slider");
    // Both enemies reported at start; the later one is shown, and the slider came on.
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "Vito");
    // Brute starts with 30 of 40. After the hit below Thug has 7 of 10, which puts the bar at 0.7
    // under the other name.
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    Health("Thug")->SubstractHealth(3);
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "Rocco");
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);
    // Neither the player nor an untagged unit touches it.
    Health("Hero")->SubstractHealth(10);
    Health("Crate")->SubstractHealth(10);
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "Rocco");
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);
}

TEST_F(Bars, ADeadEnemysBarHidesTwoSecondsLaterEvenIfAnotherShowsMeanwhile) {
    Slider* bar = SliderAt("HUD/EnemyBar/Slider");
    // Far more than Thug's 10 points, yet the bar reads 0 and the two seconds until hiding start
    // here.
    Health("Thug")->SubstractHealth(100);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    StepSeconds(1.0f);
    // Brute drops to 20 of 40 and takes over the bar one second in. The countdown begun by Thug's
    // death keeps running: the slider is still on at 1.9 seconds and off at 2.1, although Brute is
    // alive.
    Health("Brute")->SubstractHealth(10);
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "Vito");
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    StepSeconds(0.9f);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "");
    // The next change shows the bar again.
    Health("Brute")->SubstractHealth(1);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_EQ(TextAt("HUD/EnemyBar/Name"), "Vito");
}

TEST_F(Bars, AnEnemyStillAliveKeepsItsBar) {
    Health("Thug")->SubstractHealth(9);  // 0.1 left: not exactly zero
    StepSeconds(3.0f);
    EXPECT_TRUE(SliderAt("HUD/EnemyBar/Slider")->gameObject().activeSelf());
}

TEST_F(Bars, ADisabledBarStopsListening) {
    auto* hud = Find("HUD/PlayerBar")->GetComponent<UIHUDHealthBar>();
    // Taken as a starting number and compared by difference, because the enemy bar listens to the
    // same event.
    const size_t listeners = HealthSystem::onHealthChange.size();
    hud->SetEnabled(false);
    EXPECT_EQ(HealthSystem::onHealthChange.size(), listeners - 1);
    Health("Hero")->SubstractHealth(10);
    // Hero is down to 10 of 20, but the bar keeps its last value while disabled.
    EXPECT_FLOAT_EQ(SliderAt("HUD/PlayerBar/Slider")->value(), 1.0f);
    hud->SetEnabled(true);
    // A loss of zero still raises the event, which brings the enabled bar up to date with the 10
    // points lost meanwhile.
    Health("Hero")->SubstractHealth(0);
    EXPECT_FLOAT_EQ(SliderAt("HUD/PlayerBar/Slider")->value(), 0.5f);
}

TEST_F(Bars, WithoutAPortraitImageTheNameIsLeftAlone) {
    auto* hud = Find("HUD/PlayerBar")->GetComponent<UIHUDHealthBar>();
    // A marker that differs from the player's real name, Kai, so any overwrite would show.
    Find("HUD/PlayerBar/Name")->GetComponent<Text>()->text = "P1";
    hud->playerPortrait.reset();
    hud->SetPlayerPortraitAndName();
    EXPECT_EQ(TextAt("HUD/PlayerBar/Name"), "P1");
    // Without a player in the scene, nothing changes either.
    hud->playerPortrait = Find("HUD/PlayerBar/Portrait")->GetComponent<Image>();
    world->Destroy(Find("Hero"));
    Step();
    hud->SetPlayerPortraitAndName();
    EXPECT_EQ(TextAt("HUD/PlayerBar/Name"), "P1");
}

TEST_F(Bars, ThePairOfSlidersFillsAndEmpties) {
    auto* pair = Find("HUD/Pair")->GetComponent<HelthPlayerAndEnemy>();
    Slider* player = SliderAt("HUD/PlayerBar/Slider");
    Slider* enemy = SliderAt("HUD/EnemyBar/Slider");
    // Each call sets its own slider and leaves the other: the enemy's keeps the 0.75 from Brute's
    // start report.
    pair->PlayerUpdatehelthToZero();
    EXPECT_EQ(player->value(), 0);
    EXPECT_FLOAT_EQ(enemy->value(), 0.75f);
    pair->EnemyUpdatehelthToZero();
    EXPECT_EQ(enemy->value(), 0);
    // Fills both sliders completely without regard to the units' health; Brute still has 30 of 40
    // at this point.
    pair->Updatehelth();
    EXPECT_EQ(player->value(), 1);
    EXPECT_EQ(enemy->value(), 1);
}
