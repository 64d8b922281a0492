// The order of play and the stored values it keeps: the level flow over a small list written as
// a settings file, the progress keys and the wallet, each the one writer of its values.
#include <gtest/gtest.h>

#include <climits>

#include "GameFixture.h"
#include "game/base/Progress.h"
#include "game/base/Wallet.h"
#include "game/hud/LevelChip.h"
#include "game/level/GlobalGameSettings.h"
#include "game/level/LevelFlow.h"
#include "game/level/UISceneLoader.h"
#include "platform/store/Prefs.h"

using namespace engine;
using namespace game;

namespace {

struct Flow : game::testing::GameFixture {
    UISceneLoader* loader = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        // Street, field, street again; each scene holds a loader to change scene with.
        WriteAsset("settings/Levels.json", R"({"type": "LevelList", "levels": [
            {"levelTitle": "LEVEL 1", "sceneToLoad": "Street", "place": "STREET", "coins": 100},
            {"levelTitle": "LEVEL 2", "sceneToLoad": "Field", "kind": "redlight", "coins": 400},
            {"levelTitle": "LEVEL 3", "sceneToLoad": "Street", "place": "STREET", "coins": 500}]})");
        for (const char* s : {"Street", "Field", "Alone"})
            WriteAsset(std::string("scenes/") + s + ".json",
                       R"({"objects": [{"name": "Loader", "components": [{"type": "UISceneLoader"}]}]})");
    }
    void Open(const char* scene) {
        ASSERT_TRUE(world->LoadSceneNow(scene));
        LevelFlow::OnSceneStart(*world);
        loader = world->FindObjectOfType<UISceneLoader>();
        ASSERT_NE(loader, nullptr);
    }
    // The scene running once a load through the loader is done.
    std::string AfterLoad() {
        StepSeconds(1.2f);
        return world->sceneName();
    }
    int Pref(const char* key) { return world->prefs().GetInt(key); }
};

}  // namespace

TEST_F(Flow, TheListComesFromTheSettingsFileAndAWonLevelLeadsToTheNext) {
    Open("Street");
    ASSERT_EQ(LevelFlow::Count(), 3);
    EXPECT_EQ(LevelFlow::At(1)->levelId, 1);
    EXPECT_TRUE(LevelFlow::At(1)->isRedLight());
    EXPECT_EQ(Pref("Num"), 1);
    EXPECT_FALSE(LevelFlow::Unlocked(*world, 1));

    // Before a win the next level stays shut: a stray Next replays the level.
    LevelFlow::Next(*world, *loader);
    EXPECT_EQ(AfterLoad(), "Street");

    Open("Street");
    Wallet::Add(*world, 30);  // an enemy's pay during the level
    EXPECT_EQ(LevelFlow::RecordWin(*world, 2), 100);
    EXPECT_EQ(LevelFlow::RecordWin(*world, 3), 0) << "once per scene";
    EXPECT_EQ(Pref("Best"), 130);
    EXPECT_EQ(LevelFlow::CoinsEarnedHere(*world), 130);
    EXPECT_EQ(Pref("LevelStars1"), 2);
    EXPECT_EQ(Pref("LevelReached"), 2);
    LevelFlow::Next(*world, *loader);
    EXPECT_EQ(AfterLoad(), "Field");
    EXPECT_EQ(Pref("Num"), 2);
    EXPECT_EQ(GlobalGameSettings::currentLevelId, 1);

    // The field's win leads back to a fighting level; a defeat replays the field.
    Open("Field");
    LevelFlow::Finish(*world, *loader, false, 0);
    EXPECT_EQ(AfterLoad(), "Field");
    Open("Field");
    LevelFlow::Finish(*world, *loader, true, 3);
    EXPECT_EQ(AfterLoad(), "Street");
    EXPECT_EQ(Pref("Num"), 3);
    EXPECT_EQ(Pref("LevelReached"), 3);

    // The last level has no next one: without a map screen the level is played again.
    Open("Street");
    LevelFlow::RecordWin(*world, 1);
    LevelFlow::Next(*world, *loader);
    EXPECT_EQ(AfterLoad(), "Street");
    EXPECT_EQ(Pref("LevelReached"), 3);
    EXPECT_EQ(Pref("LevelStars3"), 1);
}

TEST_F(Flow, LockedOrUnknownLevelsAreRefusedAndAScenePlaysTheLevelThatNamesIt) {
    Open("Street");
    EXPECT_FALSE(LevelFlow::Play(*world, *loader, 2));
    EXPECT_FALSE(LevelFlow::Play(*world, *loader, 7));
    EXPECT_FALSE(LevelFlow::Play(*world, *loader, -1));
    StepSeconds(1.2f);
    EXPECT_EQ(world->sceneName(), "Street");

    // A scene opened on its own: the level the counter names when it plays there, else the
    // level chosen last when it plays there, else the furthest open level it plays; a scene
    // outside the list leaves the flow as it is.
    struct Case {
        int num, reached, chosen;
        const char* scene;
        int id;
    } cases[] = {{3, 3, 0, "Street", 2}, {2, 3, 0, "Street", 0}, {2, 3, 1, "Street", 2},
                 {2, 2, 1, "Street", 0}, {1, 3, 0, "Field", 1}};
    for (const Case& c : cases) {
        world->prefs().SetInt("Num", c.num);
        world->prefs().SetInt("LevelReached", c.reached);
        GlobalGameSettings::currentLevelId = c.chosen;
        Open(c.scene);
        EXPECT_EQ(GlobalGameSettings::currentLevelId, c.id) << c.scene << " " << c.num << "/" << c.reached;
        EXPECT_EQ(Pref("Num"), c.id + 1);
    }
    Open("Alone");
    EXPECT_EQ(GlobalGameSettings::currentLevelId, 1);
    EXPECT_EQ(LevelFlow::RecordWin(*world, 3), 0) << "no level of the list is played here";
    LevelFlow::Next(*world, *loader);
    EXPECT_EQ(AfterLoad(), "Alone");
    EXPECT_EQ(LevelFlow::FirstId(*world), 2);
    EXPECT_EQ(LevelFlow::FirstScene(*world, "LEVEL 1"), "Street");
}

TEST_F(Flow, WithoutAListEveryEndingReplaysTheRunningSceneAndCountsTheLevel) {
    std::filesystem::remove(root / "settings/Levels.json");
    Resources::ClearCache();
    world->prefs().SetInt("Num", INT_MAX);
    Open("Alone");
    EXPECT_EQ(LevelFlow::Count(), 0);
    EXPECT_EQ(LevelFlow::RecordWin(*world, 3), 0);
    LevelFlow::Next(*world, *loader);
    EXPECT_EQ(AfterLoad(), "Alone");
    EXPECT_EQ(Pref("Num"), INT_MAX) << "held at the top";
    EXPECT_EQ(LevelFlow::FirstScene(*world, "LEVEL 1"), "LEVEL 1");
}

TEST_F(Flow, ProgressAndWalletKeepTheirRulesAndTellTheirListeners) {
    int progressTold = 0, balanceTold = 0;
    Progress::Changed.Subscribe([&] { ++progressTold; });
    Wallet::balanceShown.Subscribe([&] { ++balanceTold; });

    EXPECT_EQ(Progress::Level(*world), 1);  // a fresh install is at level 1, and says so
    EXPECT_EQ(Pref("Num"), 1);
    Progress::RecordStars(*world, 4, 2);
    Progress::RecordStars(*world, 4, 1);  // a worse result keeps the best
    Progress::RecordStars(*world, 4, 9);  // clamped to three
    EXPECT_EQ(Progress::Stars(*world, 4), 3);
    Progress::Reach(*world, 5);
    Progress::Reach(*world, 2);
    EXPECT_EQ(Progress::Reached(*world), 5);
    Progress::AddTrophies(*world, -100);  // never decreased
    world->prefs().SetInt("cash", INT_MAX - 1);
    Progress::AddTrophies(*world, 5738);
    EXPECT_EQ(Progress::Trophies(*world), INT_MAX);
    EXPECT_EQ(progressTold, 5) << "once per change, none for a change that changes nothing";

    world->prefs().SetInt("Best", INT_MIN + 5);
    world->prefs().SetInt("Best2", INT_MIN + 5);
    EXPECT_EQ(Wallet::Add(*world, -20), INT_MIN);
    EXPECT_EQ(Pref("Best2"), INT_MIN);
    EXPECT_EQ(Wallet::Shortfall(*world, 1200), INT_MAX) << "held at the top too";
    world->prefs().SetInt("Best", 500);
    EXPECT_EQ(Wallet::Shortfall(*world, 1200), 700);
    EXPECT_FALSE(Wallet::Spend(*world, 1200));
    EXPECT_EQ(Wallet::Shortfall(*world, 300), 0);
    EXPECT_TRUE(Wallet::Spend(*world, 300));
    EXPECT_EQ(Pref("Best"), 200);
    EXPECT_EQ(balanceTold, 2);
}

TEST(LevelChip, TellsTheLevelAndItsFight) {
    EXPECT_EQ(LevelChip::Words(4, 2, 3, false), "LEVEL 4 \xC2\xB7 2/3");
    EXPECT_EQ(LevelChip::Words(4, 4, 3, false), "LEVEL 4 \xC2\xB7 3/3");  // all cleared
    EXPECT_EQ(LevelChip::Words(3, 0, 0, true), "LEVEL 3 \xC2\xB7 RED LIGHT");
    EXPECT_EQ(LevelChip::Words(1, 0, 0, false), "LEVEL 1");
}
