// From the first launch through the level map to the fourth level, as a player goes through
// it: the street (won, then the map), the night market (won, NEXT LEVEL), the red-light field
// (run on green, stand on red, reach the finish, NEXT LEVEL) and back to a fighting level, the
// rooftops, where the coins earned buy the first fighter. A fighter bot plays the fights. Checked through automation dumps: the scene, the
// level counter "Num", the two totals and the furthest level unlocked. Prints what each level
// paid and how long the bot walked between fights.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>

#include "../frame/GameFixture.h"
#include "../frame/LevelBot.h"
#include "game/ads/GDPR.h"
#include "game/base/Wallet.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/GameOverScrn.h"
#include "game/level/GlobalGameSettings.h"
#include "game/level/LevelFlow.h"
#include "game/level/Win.h"
#include "game/menus/FarstScren.h"
#include "game/menus/LevelMap.h"
#include "game/shop/Shop.h"
#include "game/ui/UIManager.h"
#include "platform/app/Automation.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

struct FightFigures {
    float seconds = 0, walking = 0;
    int coinsFromEnemies = 0, bonus = 0;
    int restarts = 0, defeats = 0;
    bool won = false;
};

struct LevelFlowRun : game::testing::ShippedGameFixture {
    std::unique_ptr<game::testing::LevelBot> bot;

    Json Dump() {
        DumpRequest r;
        r.prefs = {"Num", "cash", "Best", "Best2", "LevelReached", "LevelStars1", "LevelStars2", "LevelStars3"};
        r.objectPaths = {"UI/FarstScren", "UI/HUD", "UI/Win", "UI/LevelMap", "UI/GameOver"};
        return Json::parse(MakeDump(*world, r, log));
    }
    static bool Active(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return o["active"].get<bool>();
        return false;
    }
    static bool Shows(const Json& dump, const std::string& text) {
        for (const Json& t : dump["ui"])
            if (t == text) return true;
        return false;
    }
    int Best() { return world->prefs().GetInt("Best"); }

    void Play() {
        auto* first = world->FindObjectOfType<game::FarstScren>();
        ASSERT_NE(first, nullptr);
        first->DisableAllScreens();
        Step();
    }

    // PLAY, then the bot fights until the win sequence starts; then the win screen.
    FightFigures Fight(float limit = 300.0f) {
        FightFigures f;
        bot = std::make_unique<game::testing::LevelBot>(*world, *world->GetSubsystem<Input>());
        const int before = Best();
        Play();
        int frame = 0, walkingFrames = 0;
        bool met = false;  // the walk up to the first fight is not between fights
        const int frames = static_cast<int>(limit * 60);
        for (; frame < frames; ++frame) {
            bot->Decide(frame);
            Step();
            if (roundLost()) {
                ++f.restarts;
                if (GameObject* g = world->Find("UI/GameOver"); g && g->activeInHierarchy()) ++f.defeats;
                bot->LetGo();
                if (auto* over = world->FindObjectOfType<game::GameOverScrn>()) over->skip();
                StepSeconds(2.5f);  // the fall's reload or the restart screen's
                Play();
                continue;
            }
            const bool contact = inContact();
            met |= contact;
            if (met && !contact) ++walkingFrames;
            auto* waves = world->FindObjectOfType<game::EnemyWaveSystem>();
            if (!waves || waves->winStarted()) break;
        }
        f.won = frame < frames;
        bot->LetGo();
        f.seconds = frame * kFrame;
        f.walking = walkingFrames * kFrame;
        f.coinsFromEnemies = Best() - before;
        StepSeconds(6.5f);  // slow motion, the fade, the win screen
        f.bonus = Best() - before - f.coinsFromEnemies;
        return f;
    }

    // The player fell or was beaten: the round-over screen or, after a fall, the first screen.
    bool roundLost() {
        for (const char* screen : {"UI/GameOver", "UI/FarstScren"})
            if (GameObject* g = world->Find(screen); g && g->activeInHierarchy()) return true;
        return false;
    }

    // In a fight: a living enemy that has come in is within a few steps of the player.
    bool inContact() {
        GameObject* player = world->FindWithTag("Player");
        if (!player) return true;
        const Vector3 p = player->transform().position();
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) {
            if (ai->isDead || !ai->gameObject().activeInHierarchy()) continue;
            const Vector3 q = ai->transform().position();
            if (std::hypot(q.x - p.x, q.z - p.z) < 4.0f) return true;
        }
        return false;
    }

    // The red-light field: run on green, stand on red, until the finish (the clock starts with
    // PLAY: red at 5 s and 25 s after it, green again at 20 s and 40 s).
    void RunRedLight() {
        Input* input = world->GetSubsystem<Input>();
        const float start = world->time.time;
        auto until = [&](float t) {
            while (world->time.time - start < t) Step();
        };
        until(1.0f);
        Play();
        until(1.1f);
        input->QueueKey(KeyCode::UpArrow, true);
        until(6.5f);
        input->QueueKey(KeyCode::UpArrow, false);
        until(21.1f);
        input->QueueKey(KeyCode::UpArrow, true);
        until(26.5f);
        input->QueueKey(KeyCode::UpArrow, false);
        until(41.1f);
        input->QueueKey(KeyCode::UpArrow, true);
        until(48.0f);
        input->QueueKey(KeyCode::UpArrow, false);
        StepSeconds(0.5f);
    }

    void NextFromWin() {
        auto* win = world->FindObjectOfType<game::Win>();
        ASSERT_NE(win, nullptr);
        win->Next();
        StepSeconds(1.6f);
    }
};

}  // namespace

TEST_F(LevelFlowRun, FromTheFirstLaunchThroughTheMapToTheFourthLevelAndItsPlace) {
    ASSERT_TRUE(world->LoadSceneNow("Start"));
    Step();
    StepSeconds(1.0f);
    if (auto* consent = world->FindObjectOfType<game::GDPR>()) consent->OnClick();
    Step();

    // Level 1: the street.
    Json first = Dump();
    EXPECT_EQ(first["scene"], "LEVEL 1");
    EXPECT_EQ(first["prefs"]["Num"], 1);
    EXPECT_EQ(first["prefs"]["LevelReached"], 0);  // a fresh install: level 1 open
    FightFigures l1 = Fight();
    Json won1 = Dump();
    EXPECT_TRUE(Active(won1, "UI/Win"));
    EXPECT_EQ(won1["prefs"]["LevelReached"], 2);
    EXPECT_GE(won1["prefs"]["LevelStars1"].get<int>(), 1);
    EXPECT_TRUE(Shows(won1, "+" + std::to_string(l1.coinsFromEnemies + l1.bonus)));  // coins this level
    EXPECT_TRUE(Shows(won1, "+5738"));                                                // trophies

    // The win screen's MAP: level 2 open, level 3 still locked.
    world->FindObjectOfType<game::Win>()->Map();
    StepSeconds(1.0f);
    Json map = Dump();
    EXPECT_TRUE(Active(map, "UI/LevelMap"));
    EXPECT_EQ(map["prefs"]["cash"], 5738);
    auto* levelMap = world->FindObjectOfType<game::LevelMap>();
    ASSERT_NE(levelMap, nullptr);
    levelMap->Play(2);
    StepSeconds(1.5f);
    EXPECT_EQ(Dump()["scene"], "LEVEL 1") << "a locked level does not load";
    EXPECT_TRUE(Shows(Dump(), "WIN LEVEL 2 TO OPEN LEVEL 3"));
    levelMap->Play(1);
    StepSeconds(1.5f);

    // Level 2: the night market.
    Json second = Dump();
    EXPECT_EQ(second["scene"], "Night Market");
    EXPECT_EQ(second["prefs"]["Num"], 2);
    FightFigures l2 = Fight();
    EXPECT_EQ(Dump()["prefs"]["LevelReached"], 3);
    NextFromWin();

    // Level 3: the red-light field, won; its NEXT LEVEL leads back to a fighting level.
    Json third = Dump();
    EXPECT_EQ(third["scene"], "RedLightField");
    EXPECT_EQ(third["prefs"]["Num"], 3);
    const int beforeRedLight = Best();
    RunRedLight();
    Json won3 = Dump();
    EXPECT_TRUE(Shows(won3, "SURVIVED!"));
    EXPECT_TRUE(Shows(won3, "+5738 TROPHIES   +600 COINS"));
    EXPECT_EQ(won3["prefs"]["LevelReached"], 4);
    const int redLightBonus = Best() - beforeRedLight;
    NextFromWin();

    // Level 4: the rooftops, the third place.
    Json fourth = Dump();
    EXPECT_EQ(fourth["scene"], "Rooftops");
    EXPECT_EQ(fourth["prefs"]["Num"], 4);
    EXPECT_EQ(fourth["prefs"]["cash"], 3 * 5738);
    // The coins of three levels buy the first fighter (MEI: level 2 and 1200 coins).
    auto* ui = world->FindObjectOfType<game::UIManager>();
    ASSERT_NE(ui, nullptr);
    ui->ShowMenu("Shop");
    Step(2);
    const int beforeBuy = Best();
    ASSERT_GE(beforeBuy, 1200);
    world->FindObjectOfType<game::Shop>()->Selected();
    Step();
    EXPECT_EQ(world->prefs().GetInt("Selected"), 1);
    EXPECT_EQ(Best(), beforeBuy - 1200);
    ui->ShowMenu("FarstScren");
    Step();

    // Its fight is on: a player (here the bot) meets the rooftops' first wave and earns coins.
    FightFigures l4 = Fight(25.0f);
    EXPECT_GT(l4.coinsFromEnemies, 0);
    EXPECT_EQ(Dump()["scene"], "Rooftops");

    // Payouts: about 200 coins x the level's number, so the first fighter (1200) is in reach
    // after three levels.
    ASSERT_TRUE(l1.won);
    ASSERT_TRUE(l2.won);
    const int afterThree = l1.coinsFromEnemies + l1.bonus + l2.coinsFromEnemies + l2.bonus + redLightBonus;
    EXPECT_GE(afterThree, 1100);
    EXPECT_LE(afterThree, 1400);
    std::printf("level 1 street:       %5.1f s, walking %4.1f s, enemies %4d, bonus %4d\n", l1.seconds, l1.walking,
                l1.coinsFromEnemies, l1.bonus);
    std::printf("level 2 night market: %5.1f s, walking %4.1f s, enemies %4d, bonus %4d\n", l2.seconds, l2.walking,
                l2.coinsFromEnemies, l2.bonus);
    std::printf("level 3 red light:    bonus %4d\n", redLightBonus);
    std::printf("coins after three levels: %d\n", afterThree);
}

// Each place played as a first level by the bot: it is won, and the walks between the fights
// take at most a quarter of the level.
TEST_F(LevelFlowRun, EachPlaceIsWonWithLittleWalkingBetweenFights) {
    for (const char* scene : {"LEVEL 1", "Night Market", "Rooftops"}) {
        SCOPED_TRACE(scene);
        TearDown();
        SetUp();
        game::LevelData only;
        only.sceneToLoad = scene;
        game::GlobalGameSettings::LevelData.push_back(only);
        ASSERT_TRUE(world->LoadSceneNow(scene));
        StepSeconds(1.0f);
        FightFigures f = Fight();
        EXPECT_TRUE(f.won);
        EXPECT_LE(f.walking, f.seconds * 0.25f);
        std::printf("%-12s %5.1f s to the last hit, %4.1f s walking between fights (%2.0f %%), rounds lost %d\n", scene,
                    f.seconds, f.walking, 100.0f * f.walking / f.seconds, f.restarts);
    }
}
