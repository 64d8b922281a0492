/*
 * Checks how a level's enemy waves follow one another: a cleared wave opens its fence, the player
 * walking into that fence brings in the next wave, and clearing the last one starts the win
 * ending. Scenes are mostly assembled as JSON text by Build; the tests then report deaths through
 * the EnemyActions notice, hand colliders straight to an opened fence's trigger, and step frames
 * so that timed effects play out. Objects are looked up by name or path, so the names in a wave
 * list are the ones a test must use later. Tests that need several scenes tear the fixture down
 * and set it up again between them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../frame/GameFixture.h"
#include "game/level/AreaColliderTrigger.h"
#include "game/camera/CameraFollow.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/HandPointer.h"
#include "game/ui/UIManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "game/level/KillBox.h"
#include "game/fight/player/PlayerCombat.h"

using namespace engine;
using namespace game;

namespace {

// Waves of stand-in enemies (bare objects tagged "Enemy": a death is their removal notice),
// fences as box colliders, a camera follow, a hand, a UI with a fader and the end screens,
// and a main camera with the slow motion. Waves are written as lists of enemy names, e.g.
// {{"A", "B"}, {}, {"C"}}; wave i has the fence "Fence i".
struct Waves : game::testing::GameFixture {
    EnemyWaveSystem* system = nullptr;
    GameObject* player = nullptr;


    // Joins the scene's objects as JSON text, then loads them and runs one frame. The fatal
    // assertion inside needs a function returning void; when it fails it leaves only Build, before
    // system and player are looked up. systemFields is raw JSON, without a leading comma, added to
    // the wave system's own fields.
    void Build(const std::vector<std::vector<std::string>>& waves, const std::string& systemFields = "",
               bool withUI = true, bool slowMotion = true) {
        std::string objects, list;
        for (size_t w = 0; w < waves.size(); ++w) {
            std::string enemies;
            for (const std::string& e : waves[w]) {
                // The name doubles as the id that the wave's EnemyList refers to, so names must be
                // unique across all waves.
                objects += R"({"name": ")" + e + R"(", "id": ")" + e + R"(", "tag": "Enemy"},)";
                enemies += std::string(enemies.empty() ? "" : ", ") + R"({"ref": ")" + e + "\"}";
            }
            // Wave w's fence stands at x = -10 * (w + 1), so fence 1 is at -20. Its id, "f1", is
            // what AreaCollider refers to. Only fence 0 starts active; the system has to switch
            // the others on.
            const std::string fence = "Fence " + std::to_string(w);
            objects += R"({"name": ")" + fence + R"(", "id": "f)" + std::to_string(w) + R"(", "active": )" +
                       (w == 0 ? "true" : "false") + R"(, "position": [)" + std::to_string(-10.0 * (w + 1)) +
                       R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.4, 3, 8]}]},)";
            list += std::string(list.empty() ? "" : ", ") + R"({"WaveName": "W)" + std::to_string(w) +
                    R"(", "AreaCollider": {"ref": "f)" + std::to_string(w) + R"("}, "EnemyList": [)" + enemies + "]}";
        }
        objects += R"({"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider", "size": [0.5, 1.8, 0.5]}]},)";
        objects += R"({"name": "Rig", "components": [{"type": "CameraFollow"}]},)";
        objects += R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"})" +
                   std::string(slowMotion ? R"(, {"type": "CamSlowMotionDelay"})" : "") + "]},";
        // The hand's 1 s delay, its 0.8 cycles a second and the curve's peak at 0.5 are the
        // numbers behind the frame counts in the hand's own test.
        objects += R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hand", "id": "hand", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "HandPointer", "sprite": {"ref": "hand"}, "delayBeforeStart": 1.0, "speed": 0.8, "sfx": "Tick",
               "alphaCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0}]}}]}]},)";
        if (withUI)
            objects += R"({"name": "UI", "components": [{"type": "UIManager", "UI_fader": {"ref": "fader"}, "UIMenus": [
                {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}, {"UI_Name": "Win", "UI_Gameobject": {"ref": "win"}},
                {"UI_Name": "GameOver", "UI_Gameobject": {"ref": "over"}},
                {"UI_Name": "LevelComplete", "UI_Gameobject": {"ref": "complete"}}]}],
              "children": [{"name": "HUD", "id": "hud"}, {"name": "Win", "id": "win"}, {"name": "GameOver", "id": "over"},
                {"name": "LevelComplete", "id": "complete"},
                {"name": "Fader", "id": "fader", "active": false, "components": [
                  {"type": "Image", "color": [0, 0, 0, 0], "enabled": false}, {"type": "UIFader", "img": {"ref": "fader"}}]}]},)";
        // Must stay the last object: every entry before it ends in a comma, and this one closes
        // the array without one.
        objects += R"({"name": "Waves", "components": [{"type": "EnemyWaveSystem", "activateSlowMotionOnLastHit": true, "EnemyWaves": [)" +
                   list + "]" + (systemFields.empty() ? "" : ", " + systemFields) + "}]}";
        ASSERT_TRUE(LoadScene("Waves", "[" + objects + "]"));
        system = Find("Waves")->GetComponent<EnemyWaveSystem>();
        player = Find("Player");
        if (withUI) Find("UI")->GetComponent<UIManager>()->ShowMenu("HUD");
        Step();  // start: wave 0 comes in
    }

    bool Active(const std::string& path) { return Find(path) && Find(path)->activeInHierarchy(); }
    // Raises the notice and nothing more: the object itself is not destroyed here, so the same
    // name can be killed twice.
    void Kill(const std::string& name) { EnemyActions::OnUnitDestroy.Raise(Find(name)); }
    // The player walks into the fence of wave w (once opened, a trigger).
    void Enter(int w, GameObject* who = nullptr) {
        GameObject* fence = Find("Fence " + std::to_string(w));
        ASSERT_NE(fence, nullptr);
        auto* trigger = fence->GetComponent<AreaColliderTrigger>();
        ASSERT_NE(trigger, nullptr) << "fence " << w << " is not open";
        // Calls the trigger directly instead of moving the body through physics, so the outcome
        // does not depend on where the player stands.
        trigger->OnTriggerEnter(*(who ? who : player)->GetComponent<Collider>());
        Step();
    }
    // An opened fence is both a trigger collider and the holder of an AreaColliderTrigger. A fence
    // that has been removed counts as not open.
    bool Open(int w) {
        GameObject* fence = Find("Fence " + std::to_string(w));
        return fence && fence->GetComponent<BoxCollider>()->isTrigger() && fence->GetComponent<AreaColliderTrigger>();
    }
    HandPointer* hand() { return Find("Canvas/Hand")->GetComponent<HandPointer>(); }
    bool Shown(const std::string& screen) { return Active("UI/" + screen); }
    CameraFollow* follow() { return Find("Rig")->GetComponent<CameraFollow>(); }
};

}  // namespace

TEST_F(Waves, LoadSwitchesEveryListedEnemyOffAndStartBringsTheFirstWaveIn) {
    Build({{"A", "B"}, {"C"}});
    EXPECT_TRUE(Active("A") && Active("B"));
    EXPECT_FALSE(Active("C"));
    EXPECT_TRUE(system->IsInvoking("SetEnemyTactics"));
    EXPECT_FALSE(hand()->HandActive);
    EXPECT_TRUE(Active("Fence 0"));
    EXPECT_FALSE(Active("Fence 1"));
    EXPECT_EQ(follow()->CurrentAreaCollider.get(), Find("Fence 0")->GetComponent<BoxCollider>());
}

TEST_F(Waves, AClearedWaveOpensItsFenceAndTheNextWaveWaitsForThePlayer) {
    Build({{"A", "B"}, {"C"}});
    Kill("A");
    // B is still listed, so the wave is not cleared yet.
    EXPECT_EQ(system->currentWave, 0);
    Kill("A");  // a second notice for an enemy no longer listed changes nothing
    EXPECT_EQ(system->currentWave, 0);
    Kill("B");
    // The index moves on when the wave is cleared, not when the next one comes in: from here until
    // the player enters fence 0, currentWave is 1 while C is still off.
    EXPECT_EQ(system->currentWave, 1);
    EXPECT_TRUE(Open(0));
    EXPECT_TRUE(Active("Fence 1"));
    EXPECT_EQ(follow()->CurrentAreaCollider.get(), Find("Fence 1")->GetComponent<BoxCollider>());
    EXPECT_TRUE(hand()->HandActive);
    Step(30);
    EXPECT_FALSE(Active("C"));  // not before the player walks in

    // Anything else passes through the opened fence without effect.
    GameObject* crate = world->CreateGameObject("Crate");
    // Any tag but the player's would do; the collider added next is what Enter passes to the
    // trigger.
    crate->tag = "Enemy";
    crate->AddComponent<BoxCollider>();
    Enter(0, crate);
    EXPECT_TRUE(Find("Fence 0"));
    EXPECT_FALSE(Active("C"));

    Enter(0);
    EXPECT_TRUE(Active("C"));
    EXPECT_FALSE(Find("Fence 0"));  // the opened fence goes
    EXPECT_FALSE(hand()->HandActive);
    EXPECT_FALSE(system->winStarted());
    Kill("C");
    EXPECT_TRUE(system->winStarted());
}

TEST_F(Waves, AOneWaveLevelWinsOnItsLastKillWithoutFenceOrHand) {
    Build({{"A"}});
    Kill("A");
    EXPECT_TRUE(system->winStarted());
    EXPECT_FALSE(Open(0));
    // 420 frames are 7 s, longer than the hand's 1 s delay and the 5.7 s the win screen needs, so
    // a hand started by mistake would show up within the loop.
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        ASSERT_FALSE(hand()->HandActive);
        ASSERT_FALSE(Find("Canvas/Hand")->GetComponent<Image>()->enabled());
    }
    EXPECT_TRUE(Shown("Win"));
}

// The win screen comes 1.5 real seconds of slow motion (0.3 s of game time), the remaining
// 1.2 s of that wait at full speed, 1 s and the 2 s fade after the killing blow: 5.7 s.
TEST_F(Waves, TheWinScreenComesFivePointSevenSecondsAfterTheKillingBlow) {
    struct Case {
        bool slowMotionOn, cameraEffect;
        float seconds;
    };
    // The slow motion needs both the system's switch and the camera's component. With either one
    // absent, only the 1 s wait and the 2 s fade remain, which makes 3 s.
    for (const Case& c : {Case{true, true, 5.7f}, Case{false, true, 3.0f}, Case{true, false, 3.0f}}) {
        SCOPED_TRACE(::testing::Message() << "slow motion " << c.slowMotionOn << ", camera effect " << c.cameraEffect);
        SetUp();
        // The switch is already written as true by Build, so the key appears twice in the
        // component and the later value has to win.
        Build({{"A"}}, std::string("\"activateSlowMotionOnLastHit\": ") + (c.slowMotionOn ? "true" : "false"), true,
              c.cameraEffect);
        // Measured in unscaled time, because game time runs at a fifth of the speed during the
        // slow motion and would count its 1.5 s as 0.3 s.
        const float start = world->time.unscaledTime;
        Kill("A");
        if (c.slowMotionOn && c.cameraEffect) {
            EXPECT_FLOAT_EQ(world->time.timeScale, 0.2f);
        }
        while (!Shown("Win") && world->time.unscaledTime - start < 10) Step();
        EXPECT_NEAR(world->time.unscaledTime - start, c.seconds, 0.05f);
        EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
        TearDown();
    }
    SetUp();  // for the fixture's own tear-down
}

TEST_F(Waves, EmptyWavesArePassedAndEmptyWavesAtTheEndCountAsCleared) {
    // Reached empty in the middle: passed as soon as the player enters its fence.
    Build({{"A"}, {}, {"B"}});
    Kill("A");
    // The empty wave 1 is current but not passed yet; that happens only when the player comes in.
    EXPECT_EQ(system->currentWave, 1);
    Enter(0);
    // Entering fence 0 starts wave 1, which has nobody to fight, so the index goes on to 2 and
    // fence 1 opens in the same step.
    EXPECT_EQ(system->currentWave, 2);
    EXPECT_TRUE(Open(1));
    EXPECT_TRUE(hand()->HandActive);
    EXPECT_FALSE(Active("B"));
    Enter(1);
    EXPECT_TRUE(Active("B"));
    Kill("B");
    EXPECT_TRUE(system->winStarted());

    // At the end: the last kill of the last wave with enemies wins.
    TearDown();
    SetUp();
    Build({{"A"}, {}, {}});
    // No later wave has an enemy, so the win starts at once, with no fence to walk through first.
    Kill("A");
    EXPECT_TRUE(system->winStarted());

    // Empty from the start: its fence opens at once.
    TearDown();
    SetUp();
    Build({{}, {"A"}});
    EXPECT_EQ(system->currentWave, 1);
    EXPECT_TRUE(Open(0));
}

TEST_F(Waves, NoWavesAtAllStartNothing) {
    ASSERT_TRUE(LoadScene("Empty", R"([{"name": "Waves", "components": [{"type": "EnemyWaveSystem"}]}])"));
    Step(10);
    auto* s = Find("Waves")->GetComponent<EnemyWaveSystem>();
    // No enemies exist, so the system's own object stands in as the one removed. The notice must
    // do no harm while index 0 points at no wave.
    EnemyActions::OnUnitDestroy.Raise(Find("Waves"));
    Step();
    EXPECT_EQ(s->currentWave, 0);
    EXPECT_FALSE(s->winStarted());
    EXPECT_FALSE(s->IsInvoking("SetEnemyTactics"));
}

TEST_F(Waves, EntriesWhoseEnemyIsGoneAreDroppedAtLoad) {
    // Two neighbouring entries gone before the wave system is created: both are dropped, and
    // the one enemy left clears the wave.
    EnemyWave wave;
    std::vector<GameObject*> enemies;
    for (const char* name : {"A", "B", "C"}) {
        enemies.push_back(world->CreateGameObject(name));
        enemies.back()->tag = "Enemy";
        wave.EnemyList.emplace_back(enemies.back());
    }
    // The two are neighbours on purpose: a removal loop that moved on after erasing one entry
    // would step over the next and keep it.
    world->Destroy(enemies[1]);
    world->Destroy(enemies[2]);
    // Lets the destruction take effect before the wave system sees the list.
    Step();
    // Created asleep so that the waves are in place before the component wakes. The dropping and
    // the switching off are checked right after Wake, before the frame that brings the wave in.
    GameObject* root = world->CreateAsleep("Waves", nullptr);
    system = root->AddComponent<EnemyWaveSystem>();
    system->EnemyWaves = {wave};
    world->Wake(*root);
    ASSERT_EQ(system->EnemyWaves[0].EnemyList.size(), 1u);
    EXPECT_FALSE(Active("A"));
    Step();
    EXPECT_TRUE(Active("A"));
    EnemyActions::OnUnitDestroy.Raise(Find("A"));
    EXPECT_TRUE(system->winStarted());
}

TEST_F(Waves, AnEnemyInAKillBoxLeavesItsWaveWithoutPayingAndTheWaveCanBeCleared) {
    Build({{"A"}, {"B"}});
    auto* ai = Find("A")->AddComponent<EnemyAI>();
    Find("B")->AddComponent<EnemyAI>();
    Step();
    // B's wave is still switched off, so only A has registered with the manager.
    ASSERT_EQ(EnemyManager::enemyList.size(), 1u);
    GameObject* pit = world->CreateGameObject("Pit");
    auto* box = pit->AddComponent<KillBox>();  // neither restart flag: the enemy is simply removed
    box->OnTriggerEnter(*Find("A")->AddComponent<BoxCollider>());
    // Read before the next step, since the enemy's object is gone after it.
    EXPECT_TRUE(ai->isDead);
    EXPECT_TRUE(EnemyManager::enemyList.empty());
    EXPECT_EQ(system->currentWave, 1);
    Step();
    EXPECT_FALSE(Find("A"));
    EXPECT_EQ(world->prefs().GetInt("Best"), 0);
    EXPECT_EQ(world->sceneName(), "Waves");  // no restart
}

TEST_F(Waves, TheWinEndingShowsNothingOnceThePlayerHasDied) {
    Build({{"A"}});
    auto* combat = player->AddComponent<PlayerCombat>();
    Step();
    Kill("A");
    // One real second is still within the 1.5 s of slow motion, so the player dies while the win
    // ending is under way.
    Step(60);
    combat->Death();
    // 8 more seconds reach well past the 5.7 s at which the win screen would have come.
    for (int i = 0; i < 60 * 8; ++i) Step();
    EXPECT_FALSE(Shown("Win"));
    EXPECT_TRUE(Shown("GameOver"));
}

TEST_F(Waves, LevelCompleteRemovesThePlayerAndShowsItsScreenOrLoadsTheNamedScene) {
    Build({{"A"}});
    system->Complete();
    for (int i = 0; i < 60 * 6; ++i) Step();
    EXPECT_FALSE(Find("Player"));
    EXPECT_TRUE(Shown("LevelComplete"));

    TearDown();
    SetUp();
    WriteAsset("scenes/Next.json", R"({"objects": [{"name": "Next"}]})");
    Build({{"A"}}, R"("loadNewLevel": true, "levelName": "Next")");
    system->nextlevel();
    Step();
    EXPECT_EQ(world->sceneName(), "Next");

    TearDown();
    SetUp();
    Build({{"A"}}, R"("loadNewLevel": true, "levelName": "")");
    system->nextlevel();
    system->Complete();
    for (int i = 0; i < 60 * 6; ++i) Step();
    EXPECT_EQ(world->sceneName(), "Waves");
    EXPECT_FALSE(Find("Player"));
    // With loadNewLevel set, Complete still removes the player but leaves the LevelComplete screen
    // hidden, unlike the first case above.
    EXPECT_FALSE(Shown("LevelComplete"));
}

TEST_F(Waves, TheHandWaitsThenPulsesUntilItsCycleRunsOutAfterDeactivation) {
    Build({{"A"}, {"B"}});
    Image* image = Find("Canvas/Hand")->GetComponent<Image>();
    Kill("A");
    Step(55);  // within the delay
    EXPECT_FALSE(image->enabled());
    // 55 + 20 = 75 frames, which is 1.25 s: the 1 s delay and 15 frames of the first cycle.
    Step(20);
    EXPECT_TRUE(image->enabled());
    // 0.8 cycles a second: half-way through the first cycle the curve's peak.
    StepSeconds(0.625f - 15 * kFrame);
    EXPECT_NEAR(image->color.a, 1.0f, 0.05f);
    Enter(0);  // the next wave starts: no new cycle, this one runs out
    EXPECT_FALSE(hand()->HandActive);
    // The second half of the cycle needs another 0.625 s, so 0.7 s sees it finished.
    StepSeconds(0.7f);
    EXPECT_FALSE(image->enabled());
    // Longer than the 1 s delay, so another pulse would have had time to begin.
    StepSeconds(3.0f);
    EXPECT_FALSE(image->enabled());
}
