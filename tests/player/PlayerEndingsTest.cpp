#include <gtest/gtest.h>

#include "CombatTestSupport.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/ui/UIFader.h"
#include "game/ui/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "game/level/KillBox.h"

using namespace engine;
using namespace game;

namespace {

// The fighter with its body, an audio source for its own clips and the "Shot" and "Cheer"
// clips; a UI with the end screens and a fader; a deadly object and a finish to touch.
struct Endings : game::testing::CombatFixture {
    UIManager* ui = nullptr;

    void SetUp() override {
        CombatFixture::SetUp();
        MakePlayer({0, 0, 0}, true, [](GameObject& root) {
            root.AddComponent<HealthSystem>();
            auto* c = root.AddComponent<PlayerCombat>();
            c->currentDirection = DIRECTION::Right;
            c->deathVoiceSFX = "Voice";
            c->Shot = AudioClip::FromFloat("Shot", 1, 8000, std::vector<float>(800, 0.1f));
            c->Cheer = AudioClip::FromFloat("Cheer", 1, 8000, std::vector<float>(800, 0.1f));
            root.AddComponent<AudioSource>();
        });
        combat = player->GetComponent<PlayerCombat>();
        health = player->GetComponent<HealthSystem>();
        GameObject* root = world->CreateAsleep("UI", nullptr);
        ui = root->AddComponent<UIManager>();
        for (const char* name : {"HUD", "GameOver", "Win"}) {
            GameObject* screen = world->CreateAsleep(name, &root->transform());
            ui->UIMenus.push_back({name, screen, false});
        }
        GameObject* fader = world->CreateAsleep("Fader", &root->transform());
        fader->AddComponent<Image>();
        ui->UI_fader = fader->AddComponent<UIFader>();
        ui->UI_fader->img = fader->GetComponent<Image>();
        world->Wake(*root);
        ui->ShowMenu("HUD");
        Steps(10);
    }

    bool Shown(const std::string& screen) { return Find("UI/" + screen)->activeSelf(); }
    size_t Played(const char* clip) {
        return world->GetSubsystem<AudioSubsystem>()->system().recorder()->Starts(clip).size();
    }
    GameObject* Tagged(const char* name, const char* tag) {
        GameObject* g = world->CreateGameObject(name);
        g->tag = tag;
        g->AddComponent<BoxCollider>();
        return g;
    }
    void Touch(GameObject* g) {
        Collision c;
        c.collider = g->GetComponent<Collider>();
        c.gameObject = g;
        c.transform = &g->transform();
        combat->OnCollisionEnter(c);
    }
    int Best() { return world->prefs().GetInt("Best"); }
    int Best2() { return world->prefs().GetInt("Best2"); }
};

}  // namespace

TEST_F(Endings, DyingCostsTwentyCoinsOnceEvenBelowZeroAndEndsOnGameOver) {
    world->prefs().SetInt("Best", 5);
    world->prefs().SetInt("Best2", 7);
    health->SubstractHealth(100);  // the health component's "Death" message
    EXPECT_TRUE(combat->dead());
    combat->Death();
    Touch(Tagged("Spikes", "Death"));  // a deadly object on top
    EXPECT_EQ(Best(), -15);
    EXPECT_EQ(Best2(), -13);
    EXPECT_EQ(combat->GetComponent<HealthSystem>()->CurrentHp, 0);
    Wait(2.2f);
    EXPECT_FALSE(Shown("GameOver"));
    Wait(0.2f);
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_FALSE(Shown("HUD"));
}

TEST_F(Endings, ADeadlyObjectKillsAndStopsTheBodyToo) {
    Touch(Tagged("Spikes", "Death"));
    EXPECT_TRUE(combat->dead());
    EXPECT_EQ(Best(), -20);
    Direction(1, 0);
    Steps(20);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3);
    Wait(2.4f);
    EXPECT_TRUE(Shown("GameOver"));
}

TEST_F(Endings, ARedLightEliminationStopsThePlayerWithoutPenaltyOrNotice) {
    EnemyManager::enemyList.push_back(world->CreateGameObject("Watcher"));
    world->prefs().SetInt("Death", 3);
    world->prefs().SetInt("Player", 3);
    Steps(1);
    EXPECT_TRUE(combat->dead());
    EXPECT_TRUE(PlayerCombat::playAudio);
    EXPECT_EQ(Played("Shot"), 1u);
    EXPECT_EQ(Best(), 0);
    EXPECT_EQ(EnemyManager::enemyList.size(), 1u);  // the enemies were not told
    Direction(1, 0);
    Steps(20);
    EXPECT_NEAR(body->velocity().x, 0, 1e-3);  // the body stopped as well

    // The clock's time-out goes on reporting: no second shot, the flags stay set.
    PlayerCombat::playAudio = false;
    Steps(30);
    EXPECT_EQ(Played("Shot"), 1u);
    EXPECT_TRUE(PlayerCombat::playAudio);
    Wait(2.4f);
    EXPECT_TRUE(Shown("GameOver"));

    // Eliminated so, the finish no longer wins.
    Touch(Tagged("Finish", "Fin"));
    EXPECT_FALSE(PlayerCombat::fin);
}

TEST_F(Endings, AnEliminationAfterDeathPlaysNoShotButMarksTheKeysSpent) {
    health->SubstractHealth(100);
    world->prefs().SetInt("Death", 3);
    world->prefs().SetInt("Player", 3);
    Steps(5);
    EXPECT_EQ(Played("Shot"), 0u);
    EXPECT_TRUE(PlayerCombat::playAudio);
}

TEST_F(Endings, OnlyTheFirstTouchOfTheFinishWinsAndNeverForTheDead) {
    GameObject* finish = Tagged("Finish", "Fin");
    Touch(finish);
    Touch(finish);
    Touch(finish);
    EXPECT_TRUE(PlayerCombat::fin);
    EXPECT_TRUE(PlayerCombat::finStop);
    EXPECT_EQ(Played("Cheer"), 1u);
    Wait(1.1f);
    EXPECT_EQ(ui->UI_fader->activeFades(), 1);  // one fade out, not three
    Wait(1.3f);
    EXPECT_TRUE(Shown("Win"));

    // A finished player is never eliminated by the red light.
    world->prefs().SetInt("Death", 3);
    world->prefs().SetInt("Player", 3);
    Steps(5);
    EXPECT_FALSE(combat->dead());
    EXPECT_EQ(Played("Shot"), 0u);
}

TEST_F(Endings, TheDeadTouchingTheFinishWinNothing) {
    health->SubstractHealth(100);
    Touch(Tagged("Finish", "Fin"));
    EXPECT_FALSE(PlayerCombat::fin);
    EXPECT_EQ(Played("Cheer"), 0u);
    Wait(2.4f);
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_FALSE(Shown("Win"));
}

// A street with a pit: the player, the kill box and, when asked, the end screens.
struct PitFall : game::testing::GameFixture {
    void Build(bool restart, bool withUI) {
        std::string objects = R"([{"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider"}]},
            {"name": "Pit", "components": [{"type": "BoxCollider", "isTrigger": true},
              {"type": "KillBox", "RestartOnPlayerKill": )" + std::string(restart ? "true" : "false") + "}]}";
        if (withUI)
            objects += R"(, {"name": "UI", "components": [{"type": "UIManager", "UI_fader": {"ref": "fader"}, "UIMenus": [
                {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}}, {"UI_Name": "GameOver", "UI_Gameobject": {"ref": "over"}}]}],
              "children": [{"name": "HUD", "id": "hud"}, {"name": "GameOver", "id": "over"},
                {"name": "Fader", "id": "fader", "active": false, "components": [
                  {"type": "Image", "color": [0, 0, 0, 0], "enabled": false}, {"type": "UIFader", "img": {"ref": "fader"}}]}]})";
        ASSERT_TRUE(LoadScene("Street", objects + "]"));
        Step();
    }
};

// What falls in goes. The player's fall restarts the level behind a short fade with no screen
// and no coins taken; where the box does not restart, it ends the run on "GameOver" (or, in a
// scene without screens, with a reload) instead of leaving a level without a player.
TEST_F(PitFall, AKillBoxAlwaysEndsTheRunOfThePlayerItRemoves) {
    struct Case {
        bool restart, withUI;
        float reloadAfter;  // seconds; below 0: no reload
        bool gameOver;
    };
    for (const Case& c : {Case{true, true, 0.7f, false}, Case{true, false, 0.0f, false},
                          Case{false, true, -1.0f, true}, Case{false, false, 1.0f, false}}) {
        SCOPED_TRACE(::testing::Message() << "restart " << c.restart << ", UI " << c.withUI);
        TearDown();
        SetUp();
        Build(c.restart, c.withUI);
        if (c.withUI) Find("UI")->GetComponent<UIManager>()->ShowMenu("HUD");
        EnemyManager::enemyList.push_back(world->CreateGameObject("Watcher"));
        const float start = world->time.time;
        Find("Pit")->GetComponent<KillBox>()->OnTriggerEnter(*Find("Player")->GetComponent<Collider>());
        EXPECT_FALSE(world->FindWithTag("Player"));  // out of every search at once
        EXPECT_TRUE(EnemyManager::enemyList.empty());  // the enemies stand down
        Step();
        bool reloaded = false;
        while (world->time.time - start < 4.0f && !reloaded) {
            Step();
            reloaded = Find("Player") != nullptr;  // a fresh scene has its player again
        }
        EXPECT_EQ(reloaded, c.reloadAfter >= 0);
        if (reloaded) {
            EXPECT_NEAR(world->time.time - start, c.reloadAfter, 0.05f);
        }
        if (c.withUI && !reloaded) {
            EXPECT_EQ(Find("UI/GameOver")->activeSelf(), c.gameOver);
        }
        EXPECT_EQ(world->prefs().GetInt("Best"), 0);
    }
    SetUp();  // for the fixture's own tear-down
}

TEST_F(Endings, AKillBoxWithoutTheEnemyFlagSimplyRemovesAnEnemy) {
    GameObject* pit = world->CreateGameObject("Pit");
    pit->AddComponent<KillBox>()->RestartOnPlayerKill = true;
    GameObject* thug = Tagged("Thug", "Enemy");
    pit->GetComponent<KillBox>()->OnTriggerEnter(*thug->GetComponent<Collider>());
    Steps(60);
    EXPECT_FALSE(Find("Thug"));
    EXPECT_TRUE(Find("Player"));
    EXPECT_FALSE(ui->UI_fader->activeFades());
}
