#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "../frame/GameFixture.h"
#include "../frame/LevelBot.h"
#include "game/menus/FarstScren.h"
#include "game/level/GameOverScrn.h"
#include "game/level/GlobalGameSettings.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/app/Automation.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "game/fight/player/PlayerCombat.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// "LEVEL 1" played in-process with the keyboard by a small fighter bot: it lines up with the
// nearest enemy in depth, walks up to it, faces it and throws punch combos; with nobody left to
// fight it walks on down the street (away from the pit's side) into the next opened fence.
// Progress is read from automation dumps, as a bug report would.
struct Level1Run : game::testing::ShippedGameFixture {
    std::unique_ptr<game::testing::LevelBot> bot;


    void Load() {
        ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
        auto* input = world->GetSubsystem<Input>();
        ASSERT_NE(input, nullptr);
        bot = std::make_unique<game::testing::LevelBot>(*world, *input);
        StepSeconds(1.0f);
        auto* first = world->FindObjectOfType<game::FarstScren>();
        ASSERT_NE(first, nullptr);
        first->DisableAllScreens();  // the PLAY button
    }

    // One frame of the bot's decisions, then the frame.
    void BotFrame(int frame, bool fight = true) {
        bot->Decide(frame, fight);
        Step();
    }

    Json Dump() {
        DumpRequest r;
        r.prefs = {"Best", "Best2", "Num"};
        r.components = {"EnemyWaveSystem", "HealthSystem", "HandPointer", "PlayerCombat"};
        r.objectPaths = {"Player", "Fences"};
        return Json::parse(MakeDump(*world, r, log));
    }

    static const Json* Fields(const Json& dump, const std::string& path, const std::string& type) {
        for (const Json& c : dump["components"])
            if (c["path"] == path && c["type"] == type) return &c["fields"];
        return nullptr;
    }
    static bool Shows(const Json& dump, const std::string& text) {
        for (const Json& t : dump["ui"])
            if (t == text) return true;
        return false;
    }
};

}  // namespace

TEST_F(Level1Run, TheBotFightsThroughEveryWaveToTheWinScreen) {
    Load();
    std::vector<Json> changes;  // a dump at every change of wave
    int lastWave = 0;
    bool handSeen = false;
    const int maxFrames = 60 * 240;
    int frame = 0;
    for (; frame < maxFrames; ++frame) {
        BotFrame(frame);
        auto* waves = world->FindObjectOfType<game::EnemyWaveSystem>();
        ASSERT_NE(waves, nullptr);
        if (waves->currentWave != lastWave) {
            lastWave = waves->currentWave;
            changes.push_back(Dump());
        }
        if (!handSeen && frame % 30 == 0) {
            Json d = Dump();
            const Json* hand = Fields(d, "UI/HUD/Hand", "HandPointer");
            handSeen = hand && (*hand)["HandActive"] == true && Shows(d, "GO!");
        }
        if (waves->winStarted()) break;
    }
    ASSERT_LT(frame, maxFrames) << "the level was not cleared";
    bot->LetGo();

    // Level 1 fights three waves: two street groups and the leader's.
    ASSERT_EQ(changes.size(), 3u);
    const Json& last = changes.back();
    const Json* system = Fields(last, "Waves", "EnemyWaveSystem");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ((*system)["currentWave"], 3);
    EXPECT_EQ((*system)["EnemyWaves"].size(), 3u);
    EXPECT_TRUE(handSeen);
    EXPECT_LT(last["timeScale"].get<double>(), 0.5);  // slow motion (and the blow's hit-stop) on the killing hit

    StepSeconds(5.4f);
    EXPECT_FALSE(Shows(Dump(), "YOU WIN!"));
    StepSeconds(0.6f);
    Json end = Dump();
    EXPECT_TRUE(Shows(end, "YOU WIN!"));
    EXPECT_TRUE(Shows(end, "NEXT LEVEL"));
    EXPECT_EQ(end["timeScale"], 1.0);
    EXPECT_GT(end["prefs"]["Best"].get<int>(), 0);  // the enemies paid
    EXPECT_EQ((*Fields(end, "Player", "PlayerCombat"))["isDead"], false);
}

TEST_F(Level1Run, EveryEnemyThatEngagesAttacksAPlayerWhoStandsStill) {
    // The templates' own depth spread puts some of a group beyond the depth their blows reach;
    // engaging, each must still come to where it hits a player who never moves.
    Load();
    GameObject* player = world->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->GetComponent<game::HealthSystem>()->invulnerable = true;
    // Up the street until the whole first group has seen the player, then hands off.
    const auto spotted = [this] {
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>())
            if (ai->gameObject().activeInHierarchy() && !ai->targetSpotted) return false;
        return true;
    };
    for (int frame = 0; frame < 60 * 10 && !spotted(); ++frame) {
        bot->Hold(true, false, false, false);
        Step();
    }
    bot->Hold(false, false, false, false);
    ASSERT_TRUE(spotted());
    std::map<std::string, float> engagedFor;  // seconds spent engaging, by enemy
    std::set<std::string> attacked;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) {
            if (ai->isDead || !ai->gameObject().activeInHierarchy()) continue;
            if (ai->enemyTactic == game::ENEMYTACTIC::ENGAGE) engagedFor[ai->gameObject().name] += 1.0f / 60;
            if (ai->enemyState == game::UNITSTATE::ATTACK) attacked.insert(ai->gameObject().name);
        }
    }
    int engaged = 0;
    for (const auto& [name, seconds] : engagedFor) {
        if (seconds < 8) continue;  // not long enough to have walked up
        ++engaged;
        EXPECT_TRUE(attacked.count(name)) << name << " engaged for " << seconds << " s and never attacked";
    }
    EXPECT_EQ(engaged, 2);  // the whole first group of the first level
}

TEST_F(Level1Run, TheFirstGroupSpreadsInDepthAroundThePlayerAtEveryTier) {
    // The enemies that the level's tier leaves out must not take places in the spread: the group
    // that comes in is centred on the player's line, each at its own depth.
    for (int num : {1, 2, 7}) {
        SCOPED_TRACE(num);
        TearDown();
        SetUp();
        // A list of streets only, so that the street itself plays as level `num`.
        for (int i = 0; i < 10; ++i) {
            game::LevelData street;
            street.sceneToLoad = "LEVEL 1";
            street.levelId = i;
            game::GlobalGameSettings::LevelData.push_back(street);
        }
        world->prefs().SetInt("Num", num);
        ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
        StepSeconds(0.5f);
        std::vector<float> spread;
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>())
            if (ai->gameObject().activeInHierarchy()) spread.push_back(ai->ZSpread);
        ASSERT_GE(spread.size(), 2u);
        EXPECT_EQ(game::EnemyManager::enemyList.size(), spread.size());
        std::sort(spread.begin(), spread.end());
        EXPECT_LT(spread.front(), 0.0f);
        EXPECT_GT(spread.back(), 0.0f);
        for (size_t i = 1; i < spread.size(); ++i) EXPECT_GT(spread[i] - spread[i - 1], 0.5f);
    }
}

TEST_F(Level1Run, ANonFighterDiesInTheFirstWaveToGameOverAndPaysTwentyCoinsOnce) {
    Load();
    world->prefs().SetInt("Best", 5);
    world->prefs().SetInt("Best2", 5);
    bool died = false;
    for (int frame = 0; frame < 60 * 120 && !died; ++frame) {
        // Up to the first group and face it, but never strike or block.
        BotFrame(frame, false);
        GameObject* player = world->FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        died = player->GetComponent<game::PlayerCombat>()->dead();
    }
    ASSERT_TRUE(died);
    bot->Hold(false, false, false, false);
    Json atDeath = Dump();
    EXPECT_EQ(atDeath["prefs"]["Best"], -15);
    EXPECT_EQ(atDeath["prefs"]["Best2"], -15);
    EXPECT_FALSE(Shows(atDeath, "GAME OVER"));
    StepSeconds(2.4f);  // 1 s, then the 1.3 s fade
    Json end = Dump();
    EXPECT_EQ(end["prefs"]["Best"], -15);  // once
    const Json* waves = Fields(end, "Waves", "EnemyWaveSystem");
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ((*waves)["winStarted"], false);
    bool over = false;
    for (const Json& t : end["ui"]) over |= t.get<std::string>().find("OVER") != std::string::npos;
    EXPECT_TRUE(over) << end["ui"];

    // Its RESTART plays the level again from the first screen, the coins still spent.
    auto* restart = world->FindObjectOfType<game::GameOverScrn>();
    ASSERT_NE(restart, nullptr);
    restart->skip();
    StepSeconds(1.2f);
    Json again = Dump();
    EXPECT_EQ((*Fields(again, "Player", "PlayerCombat"))["isDead"], false);
    EXPECT_EQ((*Fields(again, "Player", "HealthSystem"))["CurrentHp"], 20);
    EXPECT_EQ(again["prefs"]["Best"], -15);
    EXPECT_TRUE(Shows(again, "PLAY"));
}

TEST_F(Level1Run, EachTierOfTheCurveMakesTheStreetHarder) {
    // Enemies fought and their hit points in all, by level: every step of the curve adds some.
    int lastCount = 0, lastHp = 0, lastWaves = 0;
    std::set<std::string> leaders;
    for (int num : {1, 2, 3, 5, 7, 10}) {
        SCOPED_TRACE(num);
        TearDown();
        SetUp();
        // A list of streets only, so that the street itself plays as level `num`.
        for (int i = 0; i < 10; ++i) {
            game::LevelData street;
            street.sceneToLoad = "LEVEL 1";
            street.levelId = i;
            game::GlobalGameSettings::LevelData.push_back(street);
        }
        world->prefs().SetInt("Num", num);
        ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
        Step();
        auto* waves = world->FindObjectOfType<game::EnemyWaveSystem>();
        ASSERT_NE(waves, nullptr);
        int count = 0, hp = 0;
        for (const auto& wave : waves->EnemyWaves)
            for (const auto& e : wave.EnemyList) {
                ++count;
                hp += e->GetComponent<game::HealthSystem>()->MaxHp;
            }
        const int waveCount = static_cast<int>(waves->EnemyWaves.size());
        EXPECT_GE(waveCount, 3);
        EXPECT_LE(waveCount, 5);
        EXPECT_GE(waveCount, lastWaves);
        EXPECT_GE(count, lastCount);
        EXPECT_GT(hp, lastHp);
        // The last wave is led by the leader the tier names (the boss or the butcher).
        const std::string leader = waves->EnemyWaves.back().EnemyList.front()->name;
        EXPECT_TRUE(leader == "Boss" || leader == "Butcher") << leader;
        leaders.insert(leader);
        lastCount = count, lastHp = hp, lastWaves = waveCount;
    }
    EXPECT_EQ(lastWaves, 5);
    EXPECT_EQ(leaders.size(), 2u);
}

TEST_F(Level1Run, FallingIntoThePitRestartsTheLevelWithoutAScreenOrCoins) {
    Load();
    world->prefs().SetInt("Best", 3);
    GameObject* player = world->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({-37.75f, 0.2f, 2.0f});  // over the hole in the front half
    bool gone = false;
    for (int i = 0; i < 90 && !gone; ++i) {
        Step();
        gone = world->FindWithTag("Player") == nullptr;
    }
    ASSERT_TRUE(gone) << "the player did not reach the kill box";
    StepSeconds(1.0f);  // the 0.7 s fade and the load
    Json again = Dump();
    EXPECT_EQ(again["prefs"]["Best"], 3);
    EXPECT_TRUE(Shows(again, "PLAY"));  // the level from its first screen
    EXPECT_FALSE(Shows(again, "ROUND OVER"));
    EXPECT_EQ((*Fields(again, "Player", "PlayerCombat"))["isDead"], false);
}
