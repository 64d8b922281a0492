// The game from launch to the next level, as a player goes through it: the start-up scene hands
// over to "LEVEL 1", which opens on its first screen at level 1 under the consent panel; the
// player accepts and plays, a fighter bot clears the waves, the win screen comes, NEXT LEVEL is
// tapped twice, and the same street opens again on its first screen at level 2 with the level's
// coins paid once. Checked through automation dumps.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "../frame/GameFixture.h"
#include "../frame/LevelBot.h"
#include "game/ads/AdsDuration.h"
#include "game/ads/GDPR.h"
#include "game/menus/FarstScren.h"
#include "game/level/Win.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/level/EnemyWaveSystem.h"
#include "platform/app/Automation.h"
#include "platform/data/Resources.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "game/fight/player/PlayerCombat.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

struct LaunchToNextLevel : game::testing::ShippedGameFixture {
    std::unique_ptr<game::testing::LevelBot> bot;


    void BotFrame(int frame) {
        bot->Decide(frame);
        Step();
    }

    Json Dump() {
        DumpRequest r;
        r.prefs = {"Num", "cash", "ADS"};
        r.objectPaths = {"UI/FarstScren", "UI/HUD", "UI/Win"};
        return Json::parse(MakeDump(*world, r, log));
    }
    static bool Shows(const Json& dump, const std::string& text) {
        for (const Json& t : dump["ui"])
            if (t == text) return true;
        return false;
    }
    static bool Active(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return o["active"].get<bool>();
        return false;
    }
};

}  // namespace

TEST_F(LaunchToNextLevel, FromTheStartUpSceneThroughLevelOneToTheFirstScreenOfLevelTwo) {
    ASSERT_TRUE(world->LoadSceneNow("Start"));
    Step();  // the loader asks for the first level at once, without a fade
    bot = std::make_unique<game::testing::LevelBot>(*world, *world->GetSubsystem<Input>());
    StepSeconds(1.0f);
    Json first = Dump();
    EXPECT_EQ(first["scene"], "LEVEL 1");
    EXPECT_TRUE(Active(first, "UI/FarstScren"));
    EXPECT_TRUE(Shows(first, "Level 1"));
    EXPECT_EQ(first["prefs"]["Num"], 1);  // a fresh install
    EXPECT_NE(game::AdsDuration::Instance.get(), nullptr) << "the ad components came along";
    // A fresh install asks for consent first, over the first screen; the player accepts.
    auto* consent = world->FindObjectOfType<game::GDPR>();
    ASSERT_NE(consent, nullptr);
    ASSERT_TRUE(consent->pan && consent->pan->activeInHierarchy());
    consent->OnClick();
    Step();
    EXPECT_FALSE(consent->pan->activeInHierarchy());

    world->FindObjectOfType<game::FarstScren>()->DisableAllScreens();  // PLAY
    Step();
    EXPECT_TRUE(Active(Dump(), "UI/HUD"));

    int frame = 0;
    for (; frame < 60 * 240; ++frame) {
        BotFrame(frame);
        if (world->FindObjectOfType<game::EnemyWaveSystem>()->winStarted()) break;
    }
    ASSERT_LT(frame, 60 * 240) << "the level was not cleared";
    bot->LetGo();
    StepSeconds(6.5f);
    Json won = Dump();
    EXPECT_TRUE(Active(won, "UI/Win"));
    EXPECT_TRUE(Shows(won, "YOU WIN!"));
    EXPECT_TRUE(Shows(won, "NEXT LEVEL"));

    auto* win = world->FindObjectOfType<game::Win>();
    ASSERT_NE(win, nullptr);
    win->Next();
    Step(5);
    win->Next();  // a second tap while the level reloads
    StepSeconds(1.5f);
    Json next = Dump();
    EXPECT_EQ(next["scene"], "Night Market");  // level 2 of the list
    EXPECT_EQ(next["prefs"]["Num"], 2);
    EXPECT_EQ(next["prefs"]["cash"], 5738);
    EXPECT_TRUE(Active(next, "UI/FarstScren"));
    EXPECT_FALSE(Active(next, "UI/Win"));
    EXPECT_TRUE(Shows(next, "Level 2"));
    EXPECT_TRUE(Shows(next, "5K.7"));  // the level coins on the first screen
}
