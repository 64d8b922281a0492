/*
 * Builds small JSON scenes to test three things: buying and switching shop features, what a player
 * spawns with, and the choice of sky. Stored values are the state they share: a test sets
 * balances, purchases and choices first, loads a scene, steps a frame so the components act on
 * them, then reads the result from objects and prefs. Loading the same scene again separates what
 * is remembered in the prefs from what lasts only as long as the scene's components.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "game/shop/Features.h"
#include "game/shop/PlayerLoadout.h"
#include "game/shop/Roster.h"
#include "game/shop/ShopFeatures.h"
#include "game/menus/SkyBoxManage.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/anim/HumanoidLook.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/ui/Text.h"
#include "game/fight/player/PlayerCombat.h"

using namespace game;
using game::testing::EconomyFixture;

namespace {

// The shop pointer belongs to the loaded scene, so a test that loads the scene again must look it
// up anew before using it.
struct FeatureShop : EconomyFixture {
    ShopFeatures* shop = nullptr;
    // Writes the scene as text in two strings that grow together: the objects for features 1 to 3,
    // and the shop component whose fields refer to them by id. Set the balance before calling
    // this, because the shop already runs one frame here.
    void Build() {
        std::string objects, comp = R"({"type": "ShopFeatures")";
        for (int n = 1; n <= 3; ++n) {
            const std::string s = std::to_string(n);
            for (const char* part : {"Lock", "Add", "Tag"})
                objects += R"({"name": ")" + std::string(part) + s + R"(", "id": ")" + part + s + "\"},";
            // The Own object starts inactive, so finding it active later shows that the shop
            // switched it on. Its Text serves both as the button and as the ON/OFF label, since
            // the ButtonN and StateN fields refer to the same id.
            objects += R"({"name": "Own)" + s + R"(", "id": "Own)" + s + R"(", "active": false,
                           "components": [{"type": "RectTransform"}, {"type": "Text"}]},)";
            comp += R"(, "Alock)" + s + R"(": {"ref": "Lock)" + s + R"("}, "Add)" + s + R"(": {"ref": "Add)" + s +
                    R"("}, "CoinAndNum)" + s + R"(": {"ref": "Tag)" + s + R"("}, "Button)" + s + R"(": {"ref": "Own)" +
                    s + R"("}, "State)" + s + R"(": {"ref": "Own)" + s + "\"}";
        }
        // Each feature object ends in a comma, so the Shop object has to come last for the array
        // to parse. The component text is still open up to here and gets its closing brace in this
        // line.
        ASSERT_TRUE(LoadScene("Features", "[" + objects + R"({"name": "Shop", "components": [)" + comp + "}]}]"));
        shop = Find("Shop")->GetComponent<ShopFeatures>();
        Step();
    }
    // One character per feature in the order 1 to 3: "-LL" means the first lock is lifted and the
    // other two are still shown.
    std::string Locks() {
        std::string s;
        for (int n = 1; n <= 3; ++n) s += Active("Lock" + std::to_string(n)) ? "L" : "-";
        return s;
    }
};

TEST_F(FeatureShop, LocksFollowTheBalanceAndStayLiftedWithinTheScene) {
    // 3299 covers feature 1, which costs 1200, but not feature 2 or 3.
    SetBalance(3299);
    Build();
    EXPECT_EQ(Locks(), "-LL");
    SetBalance(11000);
    Step();
    EXPECT_EQ(Locks(), "---");
    SetBalance(0);
    Step();
    EXPECT_EQ(Locks(), "---");
    ASSERT_TRUE(world->LoadSceneNow("Features"));
    Step();
    EXPECT_EQ(Locks(), "LLL");  // nothing bought: the locks are back
}

TEST_F(FeatureShop, BuyingChargesOnceOnlyWhenAffordableAndIsRemembered) {
    // Exactly the price of feature 3, so a single purchase leaves 0 in both totals.
    SetBalance(11000);
    Build();
    shop->Selected3();
    shop->Selected3();
    EXPECT_EQ(Pref("Best"), 0);
    EXPECT_EQ(Pref("Best2"), 0);
    shop->Selected1();  // 0 < 1200
    EXPECT_EQ(Pref("Best"), 0);
    EXPECT_FALSE(Features::IsBought(prefs(), 1));
    EXPECT_FALSE(Active("Add3"));
    EXPECT_TRUE(Active("Own3"));

    ASSERT_TRUE(world->LoadSceneNow("Features"));
    shop = Find("Shop")->GetComponent<ShopFeatures>();
    Step();
    // The balance is 0 now, so lock 3 can only be lifted because the purchase was stored.
    EXPECT_EQ(Locks(), "LL-");
    EXPECT_FALSE(Active("Add3"));
    EXPECT_TRUE(Active("Own3"));
    EXPECT_TRUE(Active("Add1"));
    shop->Selected3();
    EXPECT_EQ(Pref("Best"), 0);  // bought before: not charged again
}

TEST_F(FeatureShop, EachBoughtFeatureIsSwitchedByItsOwnButton) {
    // Exactly the price of feature 1: a balance equal to the price is enough.
    SetBalance(1200);
    Build();
    shop->Switch2();  // not bought: nothing
    EXPECT_FALSE(Features::IsOn(prefs(), 2));
    shop->Selected1();
    EXPECT_FALSE(Features::IsActive(prefs(), 1));  // bought, still off
    auto* label = Find("Own1")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "OFF");
    shop->Switch1();
    EXPECT_TRUE(Features::IsActive(prefs(), 1));
    EXPECT_EQ(label->text, "ON");
    shop->Switch1();
    EXPECT_FALSE(Features::IsActive(prefs(), 1));
}

struct Loadout : EconomyFixture {
    // LookB differs from LookA in scale, girth and hair, so a test can tell which was applied.
    // Call this before Spawn, whose scene names both templates.
    void WriteLooks() {
        WriteAsset("templates/LookA.json", R"({"name": "LookA", "components": [{"type": "HumanoidLook",
                   "top": "#112233", "hairStyle": "Mohawk"}]})");
        WriteAsset("templates/LookB.json", R"({"name": "LookB", "scale": 1.25, "components": [{"type": "HumanoidLook",
                   "top": "#445566", "hairStyle": "Cap", "girth": 1.2}]})");
    }
    // The model starts as LookA, so LookB's values can only appear if the loadout put them there
    // during the step.
    engine::GameObject* Spawn() {
        const bool ok = LoadScene("Level", R"([{"name": "Player", "components": [
            {"type": "HealthSystem", "MaxHp": 20, "CurrentHp": 20, "PlayerName": "KAI"},
            {"type": "PlayerLoadout", "looks": ["LookA", "LookB"], "names": ["ALPHA", "BRAVO"]}],
            "children": [{"name": "Model", "template": "LookA"}]}])");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(ok);
        Step();
        return Find("Player");
    }
};

TEST_F(Loadout, ThePlayerWearsTheChosenLookAndTheSwitchedOnFeatures) {
    WriteLooks();
    // Marks the character as bought; with only the equipped key set, the player keeps look 0.
    SetPref("Selected", 1);
    SetPref(Roster::kEquippedKey, 1);
    SetPref(Features::BoughtKey(1), 1);
    SetPref(Features::OnKey(1), 1);
    SetPref(Features::BoughtKey(2), 2);
    SetPref(Features::OnKey(2), 1);
    SetPref(Features::OnKey(3), 1);  // switched on but never bought
    engine::GameObject* player = Spawn();
    auto* look = Find("Player/Model")->GetComponent<engine::HumanoidLook>();
    EXPECT_EQ(look->hairStyle, engine::HairStyle::Cap);
    EXPECT_FLOAT_EQ(look->girth, 1.2f);
    EXPECT_FLOAT_EQ(Find("Player/Model")->transform().localScale().x, 1.25f);
    EXPECT_NE(look->Bone("Hips"), nullptr);  // dressed after taking the look
    auto* health = player->GetComponent<HealthSystem>();
    // 20 x 1.5 = 30, and the current health rises with the maximum so that the player starts full.
    EXPECT_EQ(health->MaxHp, 30);
    EXPECT_EQ(health->CurrentHp, 30);
    EXPECT_EQ(health->PlayerName, "BRAVO");
    EXPECT_FLOAT_EQ(PlayerLoadout::DamageMultiplierOf(*player), 1.5f);
    // Feature 3 is switched on but not bought, so the multiplier stays at the neutral 1.
    EXPECT_FLOAT_EQ(PlayerLoadout::ComboWindowMultiplierOf(*player), 1.0f);
    EXPECT_EQ(Find("LookSource"), nullptr);  // the source copy is gone after the first frame
}

TEST_F(Loadout, HarderBlowsAndTheLongerComboWindowStrengthenThePlayersOwnAttacks) {
    // Only features that are bought and switched on count; weapons keep their own records.
    for (int n : {2, 3}) {
        SetPref(Features::BoughtKey(n), n);
        SetPref(Features::OnKey(n), 1);
    }
    const bool ok = LoadScene("Fight", R"([{"name": "Player", "components": [
            {"type": "PlayerCombat",
             "PunchCombo": [{"animTrigger": "Punch1", "damage": 1, "comboResetTime": 0.2},
                            {"animTrigger": "Punch2", "damage": 4, "comboResetTime": 0.4}],
             "JumpKickData": {"animTrigger": "JumpKick", "damage": 3}},
            {"type": "PlayerLoadout"}]}])");
    ASSERT_TRUE(ok);
    Step();
    auto* combat = Find("Player")->GetComponent<PlayerCombat>();
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->PunchCombo[0].damage, 2);  // 1.5 rounds up: even a jab hits harder
    EXPECT_EQ(combat->PunchCombo[1].damage, 6);
    // 3 x 1.5 = 4.5 gives 5: halves go up, not to the nearest even number, which would be 4.
    EXPECT_EQ(combat->JumpKickData.damage, 5);
    // Times are scaled without rounding: 0.2 x 1.5 = 0.3 and 0.4 x 1.5 = 0.6.
    EXPECT_FLOAT_EQ(combat->PunchCombo[0].comboResetTime, 0.3f);
    EXPECT_FLOAT_EQ(combat->PunchCombo[1].comboResetTime, 0.6f);
}

TEST_F(Loadout, ACharacterNotBoughtIsNotPlayed) {
    WriteLooks();
    SetPref(Roster::kEquippedKey, 1);
    engine::GameObject* player = Spawn();
    EXPECT_EQ(Find("Player/Model")->GetComponent<engine::HumanoidLook>()->hairStyle, engine::HairStyle::Mohawk);
    EXPECT_EQ(player->GetComponent<HealthSystem>()->MaxHp, 20);
    EXPECT_EQ(player->GetComponent<PlayerLoadout>()->look, 0);
}

struct Sky : EconomyFixture {
    SkyBoxManage* sky = nullptr;
    engine::RenderSubsystem* render = nullptr;
    // Each material's exposure equals its own number, so reading that one value back tells which
    // of the six skies is shown.
    void Build() {
        for (int n = 1; n <= 6; ++n)
            WriteAsset("materials/S" + std::to_string(n) + ".json",
                       R"({"sky": "Night", "floats": [{"name": "_Exposure", "value": )" + std::to_string(n) + "}]}");
        ASSERT_TRUE(LoadScene("Sky", R"([
            {"name": "Look", "components": [{"type": "RenderSettings"}, {"type": "SkyBox", "skyboxxspeedX": 100}]},
            {"name": "Panel", "id": "panel"}, {"name": "Again", "id": "again", "active": false},
            {"name": "Score", "id": "score", "active": false},
            {"name": "Sky", "components": [{"type": "SkyBoxManage", "Mat1": "S1", "Mat2": "S2", "Mat3": "S3",
              "Mat4": "S4", "Mat5": "S5", "Mat6": "S6", "SkyBox": {"ref": "panel"}, "RestartScor": {"ref": "again"},
              "Scor": {"ref": "score"}}]}])"));
        sky = Find("Sky")->GetComponent<SkyBoxManage>();
        // Taken from the world rather than from a scene object, so the tests go on using it after
        // loading the scene again.
        render = world->GetSubsystem<engine::RenderSubsystem>();
        ASSERT_NE(render, nullptr);
        Step();
    }
    // -1 stands for no sky at all and cannot be mistaken for one of the exposures 1 to 6.
    float Shown() { return render->skybox() ? render->skybox()->GetFloat("_Exposure") : -1; }
};

TEST_F(Sky, TheChosenSkyIsKeptForTheNextLevel) {
    Build();
    EXPECT_EQ(Shown(), 1);
    sky->Material4();
    EXPECT_EQ(Shown(), 4);
    EXPECT_FALSE(Active("Panel"));
    EXPECT_TRUE(Active("Again") && Active("Score"));
    // Only 1 to 6 exist; a choice outside them leaves the current sky in place.
    sky->Choose(7);
    EXPECT_EQ(Shown(), 4);
    ASSERT_TRUE(world->LoadSceneNow("Sky"));
    Step();
    EXPECT_EQ(Shown(), 4);
    // A stored number that matches no sky falls back to the first one on loading.
    SetPref(SkyBoxManage::kSkyKey, 42);
    ASSERT_TRUE(world->LoadSceneNow("Sky"));
    Step();
    EXPECT_EQ(Shown(), 1);
}

TEST_F(Sky, TheRotationFollowsGameTimeWithinAFullTurnAndStopsWhenPaused) {
    Build();
    StepSeconds(10.0f);  // 1000 degrees at 100 per second
    const float angle = render->skybox()->GetFloat("_Rotation");
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    // Compared with the world's own clock rather than a flat 10 seconds, since Build has already
    // stepped a frame.
    EXPECT_NEAR(angle, std::fmod(world->time.time * 100.0, 360.0), 0.01);
    // Frames still run at time scale 0 but game time stands still, so the angle must not move.
    world->time.timeScale = 0;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(render->skybox()->GetFloat("_Rotation"), angle);
}

}  // namespace
