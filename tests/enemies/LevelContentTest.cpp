/*
 * Checks how a placed street scene is cut down and rescaled for the player's stored level before
 * it is fought. The fixture writes a two-tier growth curve as an asset, and Load stores the level
 * in the "Num" preference, builds the scene as JSON and runs a step. The tests then read the
 * result from the live objects: the wave lists, the surviving fences, health, attack values and
 * size. The order matters, because curve and level have to be in place before the scene loads. The
 * last test goes the other way and lets the win screen raise the level and reload the scene.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/level/Win.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/LevelContent.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/store/Prefs.h"

using namespace engine;
using namespace game;

namespace {

// Four waves of placed enemies (the last the leader's) fitted to the level by a two-step curve.
struct Growth : game::testing::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        // A tier holds from its fromLevel until the next one starts, so levels 1 and 2 use the
        // first and levels from 3 up use the second. The count in "waves" includes the leader's
        // wave, and an empty "kinds" list lets all kinds in.
        WriteAsset("settings/LevelGrowth.json", R"({"type": "LevelGrowth", "tiers": [
            {"fromLevel": 1, "waves": 2, "enemiesPerWave": 1, "leaderGuards": 0, "kinds": ["Brawler"],
             "health": 0.5, "leaderHealth": 0.5, "attackIntervalScale": 2.0},
            {"fromLevel": 3, "waves": 3, "enemiesPerWave": 2, "leaderGuards": 1, "maxAttackers": 4, "kinds": [],
             "health": 1.5, "leaderHealth": 2.0, "leaderSize": 1.2, "defendBonus": 10}]})");
    }

    // Expects the curve to have been written or removed already. A failed ASSERT in here leaves
    // only this helper, so the calling test would still run on.
    void Load(int num) {
        world->prefs().SetInt("Num", num);
        const std::vector<std::vector<std::string>> waves = {
            {"Brawler 1", "Kicker 1", "Brawler 2"},
            {"Kicker 2", "Brawler 3"},
            {"Brawler 4", "Kicker 3"},
            {"Boss", "Kicker 4", "Brawler 5"}};
        std::string objects, list;
        for (size_t w = 0; w < waves.size(); ++w) {
            std::string refs;
            for (const std::string& e : waves[w]) {
                // "Kicker 2" gives "Kicker". "Boss" has no space, so find returns npos and substr
                // keeps the whole name.
                const std::string kind = e.substr(0, e.find(' '));  // as its template would say
                objects += R"({"name": ")" + e + R"(", "id": ")" + e + R"(", "tag": "Enemy", "components": [
                    {"type": "HealthSystem", "MaxHp": 10, "CurrentHp": 10},
                    {"type": "EnemyAI", "kind": ")" + kind + R"(", "attackInterval": 1.0, "defendChance": 5, "randomizeValues": false}]},)";
                refs += std::string(refs.empty() ? "" : ", ") + R"({"ref": ")" + e + "\"}";
            }
            // The fence carries the index of its wave, so a test can tell from "Fence 2" whether
            // the third wave was kept. The trailing comma is valid because the Waves object always
            // closes the array.
            objects += R"({"name": "Fence )" + std::to_string(w) + R"(", "id": "f)" + std::to_string(w) +
                       R"(", "components": [{"type": "BoxCollider"}]},)";
            list += std::string(list.empty() ? "" : ", ") + R"({"AreaCollider": {"ref": "f)" + std::to_string(w) +
                    R"("}, "EnemyList": [)" + refs + "]}";
        }
        ASSERT_TRUE(LoadScene("Street", "[" + objects + R"({"name": "Waves", "components": [
            {"type": "LevelContent", "leader": {"ref": "Boss"}}, {"type": "EnemyWaveSystem", "EnemyWaves": [)" + list + "]}]}]"));
        Step();
    }
    // Reads the lists as they stand after fitting, in fighting order, so both the choice of
    // enemies and their order are compared.
    std::vector<std::vector<std::string>> Fought() {
        std::vector<std::vector<std::string>> out;
        for (const EnemyWave& w : Find("Waves")->GetComponent<EnemyWaveSystem>()->EnemyWaves) {
            out.emplace_back();
            for (const auto& e : w.EnemyList) out.back().push_back(e->name);
        }
        return out;
    }
    int Hp(const std::string& name) { return Find(name)->GetComponent<HealthSystem>()->MaxHp; }
};

using Waves = std::vector<std::vector<std::string>>;

}  // namespace

TEST_F(Growth, AFreshInstallPlaysTheGentleFirstTierAndStoresLevelOne) {
    // Level 0 stands for a player with no level yet; loading the scene turns it into 1 and stores
    // it.
    Load(0);
    EXPECT_EQ(world->prefs().GetInt("Num"), 1);
    EXPECT_EQ(Find("Waves")->GetComponent<LevelContent>()->tierLevel, 1);
    // One street wave (the first) before the leader's; one Brawler in it; the leader alone.
    EXPECT_EQ(Fought(), (Waves{{"Brawler 1"}, {"Boss"}}));
    // These go for different reasons: Kicker 1 is not of an allowed kind, Brawler 2 exceeds one
    // enemy per wave, the middle waves are dropped whole with their fences, and leaderGuards 0
    // removes the leader's two companions.
    for (const char* gone :
         {"Kicker 1", "Brawler 2", "Kicker 2", "Brawler 3", "Kicker 4", "Brawler 5", "Fence 1", "Fence 2"})
        EXPECT_FALSE(Find(gone)) << gone;
    EXPECT_TRUE(Find("Fence 0") && Find("Fence 3"));
    // 10 placed hit points times 0.5 gives 5, and the current health is scaled along with the
    // maximum.
    EXPECT_EQ(Hp("Brawler 1"), 5);
    EXPECT_EQ(Find("Brawler 1")->GetComponent<HealthSystem>()->CurrentHp, 5);
    EXPECT_EQ(Hp("Boss"), 5);
    EXPECT_FLOAT_EQ(Find("Brawler 1")->GetComponent<EnemyAI>()->attackInterval, 2.0f);
    // The first tier sets no leaderSize, so the leader keeps its placed scale.
    EXPECT_FLOAT_EQ(Find("Boss")->transform().localScale().x, 1.0f);
}

TEST_F(Growth, LaterLevelsBringMoreWavesKindsAndATougherLeader) {
    struct Case {
        int num, tier;
        Waves fought;
    };
    // Level 2 is still below the second tier, and level 40 shows that the last tier has no upper
    // end. With two enemies per wave, Brawler 2 is cut from the first wave; one guard leaves
    // Kicker 4 beside the leader.
    for (const Case& c : {Case{2, 1, {{"Brawler 1"}, {"Boss"}}},
                          Case{3, 3, {{"Brawler 1", "Kicker 1"}, {"Kicker 2", "Brawler 3"}, {"Boss", "Kicker 4"}}},
                          Case{40, 3, {{"Brawler 1", "Kicker 1"}, {"Kicker 2", "Brawler 3"}, {"Boss", "Kicker 4"}}}}) {
        SCOPED_TRACE(c.num);
        // Each case needs a new world and a rewritten curve. The framework's own final TearDown
        // then matches the last SetUp here.
        TearDown();
        SetUp();
        Load(c.num);
        EXPECT_EQ(Find("Waves")->GetComponent<LevelContent>()->tierLevel, c.tier);
        EXPECT_EQ(Fought(), c.fought);
        if (c.tier == 3) {
            EXPECT_EQ(Hp("Kicker 1"), 15);
            // The leader's factor replaces the common one: 10 times 2.0 is 20, whereas both
            // together would give 30.
            EXPECT_EQ(Hp("Boss"), 20);
            EXPECT_FLOAT_EQ(Find("Boss")->transform().localScale().y, 1.2f);
            // defendBonus is added, not multiplied: 5 + 10 = 15.
            EXPECT_FLOAT_EQ(Find("Kicker 4")->GetComponent<EnemyAI>()->defendChance, 15.0f);
            EXPECT_FALSE(Find("Fence 2"));  // the third street wave is left out with its fence
            EXPECT_EQ(Find("Waves")->GetComponent<EnemyWaveSystem>()->MaxAttackers, 4);
        }
    }
}

TEST_F(Growth, WithoutTheCurveTheSceneIsFoughtAsPlaced) {
    std::filesystem::remove(root / "settings/LevelGrowth.json");
    // Without this a curve cached earlier could still be found although its file is gone. Level 5
    // would then get the second tier and a leader with 20 hit points instead of the placed 10.
    Resources::ClearCache();
    Load(5);
    EXPECT_EQ(Fought().size(), 4u);
    EXPECT_EQ(Fought()[0].size(), 3u);
    EXPECT_EQ(Hp("Boss"), 10);
}

TEST_F(Growth, AnEnemysKindIsWhatItsTemplateSaysNotItsName) {
    // Level 1 lets one Brawler per wave in: a "Brawler" whose template says Kicker is dropped,
    // a "Kicker" whose template says Brawler fights. Without a kind an enemy takes part at
    // every level, and the log says so.
    struct Case {
        // Both strings are the inside of a JSON object; the scene text below supplies the id and
        // tag in front of them.
        const char* first;
        const char* second;
        const char* fought;
    } cases[] = {
        {R"("name": "Brawler 9", "components": [{"type": "HealthSystem"}, {"type": "EnemyAI", "kind": "Kicker"}])",
         R"("name": "Kicker 9", "components": [{"type": "HealthSystem"}, {"type": "EnemyAI", "kind": "Brawler"}])", "Kicker 9"},
        {R"("name": "Kicker 8", "components": [{"type": "HealthSystem"}, {"type": "EnemyAI", "kind": "Kicker"}])",
         R"("name": "Nobody", "components": [{"type": "HealthSystem"}, {"type": "EnemyAI"}])", "Nobody"},
    };
    world->prefs().SetInt("Num", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fought);
        // The log is checked in each round, so a message left from an earlier one must not count.
        log.Clear();
        ASSERT_TRUE(LoadScene("Street", std::string(R"([{"id": "a", "tag": "Enemy", )") + c.first + R"(},
          {"id": "b", "tag": "Enemy", )" + c.second + R"(},
          {"name": "Boss", "id": "boss", "tag": "Enemy", "components": [{"type": "HealthSystem"}, {"type": "EnemyAI", "kind": "Boss"}]},
          {"name": "Fence", "id": "f", "components": [{"type": "BoxCollider"}]},
          {"name": "Fence 2", "id": "g", "components": [{"type": "BoxCollider"}]},
          {"name": "Waves", "components": [{"type": "LevelContent", "leader": {"ref": "boss"}}, {"type": "EnemyWaveSystem", "EnemyWaves": [
            {"AreaCollider": {"ref": "f"}, "EnemyList": [{"ref": "a"}, {"ref": "b"}]},
            {"AreaCollider": {"ref": "g"}, "EnemyList": [{"ref": "boss"}]}]}]}])"));
        Step();
        EXPECT_EQ(Fought(), (std::vector<std::vector<std::string>>{{c.fought}, {"Boss"}}));
        // One side is made a std::string so that the text is compared and not two pointers.
        EXPECT_EQ(log.Contains("has no kind in its template"), std::string(c.fought) == "Nobody");
    }
}

TEST_F(Growth, TheWinScreensNextCountsTheLevelOncePaysAndReloads) {
    Load(1);
    GameObject* screen = world->CreateGameObject("Win");
    auto* win = screen->AddComponent<Win>();
    world->prefs().SetInt("cash", 100);
    win->Next();
    // Paying twice would leave 100 + 2 * 5738 = 11576 in cash, and counting twice would store
    // level 3.
    win->Next();  // a second press while the load runs
    EXPECT_EQ(world->prefs().GetInt("Num"), 2);
    EXPECT_EQ(world->prefs().GetInt("cash"), 100 + 5738);
    StepSeconds(1.1f);
    // The test added this object by hand and the scene text does not contain it, so its absence
    // proves the reload.
    EXPECT_FALSE(Find("Win"));  // the scene was loaded again
    EXPECT_EQ(world->sceneName(), "Street");
}
