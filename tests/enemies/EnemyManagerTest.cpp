#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "game/level/EnemyWaveSystem.h"

using namespace engine;
using namespace game;

namespace {

struct Registry : game::testing::EnemyFixture {
    std::vector<EnemyAI*> enemies;  // A to E, in order of start
    void Five() {
        AddGround();
        MakePlayer({0, 0, 0});
        for (const char* n : {"A", "B", "C", "D", "E"})
            enemies.push_back(MakeEnemy(n, {8.0f + static_cast<float>(enemies.size()), 0, 0}));
        Steps(1);
        for (EnemyAI* e : enemies) e->sightDistance = 0;  // the tests watch the tactics only
        EnemyManager::SetEnemyTactics();
    }
    std::string Engaged() const {
        std::string s;
        for (EnemyAI* e : enemies)
            if (!e->isDead && e->enemyTactic == ENEMYTACTIC::ENGAGE) s += e->gameObject().name;
        return s;
    }
};

}  // namespace

TEST_F(Registry, TheFirstThreeEngageAHitSwapsAndADeathPromotes) {
    Five();
    EXPECT_EQ(Engaged(), "ABC");
    EXPECT_EQ(enemies[3]->enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
    DamageObject d = Blow(player, 1);
    enemies[3]->Hit(d);  // D joins, A falls back
    EXPECT_EQ(Engaged(), "BCD");
    enemies[4]->Hit(d);  // E joins, B falls back: still three
    EXPECT_EQ(Engaged(), "CDE");
    EXPECT_EQ(EnemyManager::EngagedCount(), 3);
    enemies[1]->Hit(d);  // an attacker in waiting joins, the first engaging one makes room
    EXPECT_EQ(Engaged(), "BDE");
    // A death redistributes over the rebuilt list.
    HealthOf(enemies[1])->SubstractHealth(100);
    EXPECT_EQ(Engaged(), "ACD");
    EXPECT_EQ(enemies[4]->enemyTactic, ENEMYTACTIC::KEEPMEDIUMDISTANCE);
}

TEST_F(Registry, WithoutAWaveSystemAGroupIsDistributedOnceItHasRegistered) {
    AddGround();
    MakePlayer({0, 0, 0});
    for (const char* n : {"A", "B", "C", "D", "E"})
        enemies.push_back(MakeEnemy(n, {8.0f + static_cast<float>(enemies.size()), 0, 0}));
    Steps(1);
    EXPECT_EQ(Engaged(), "ABCDE");  // as built
    StepsFor(0.12f);
    EXPECT_EQ(Engaged(), "ABC");
    EXPECT_EQ(EnemyManager::EngagedCount(), 3);
}

TEST_F(Registry, InactiveAndRemovedEnemiesAreSkipped) {
    Five();
    enemies[0]->gameObject().SetActive(false);
    GameObject* b = &enemies[1]->gameObject();
    world->Destroy(enemies[1]);
    world->Destroy(&enemies[2]->gameObject());
    Steps(1);
    EnemyManager::SetEnemyTactics();
    ASSERT_EQ(EnemyManager::activeEnemies.size(), 3u);  // B lost only its AI
    EXPECT_EQ(EnemyManager::activeEnemies[0].get(), b);
    EXPECT_EQ(enemies[3]->enemyTactic, ENEMYTACTIC::ENGAGE);
    EXPECT_EQ(enemies[4]->enemyTactic, ENEMYTACTIC::ENGAGE);
    // Removing an object that is not listed still redistributes.
    enemies[4]->enemyTactic = ENEMYTACTIC::STANDSTILL;
    EnemyManager::RemoveEnemyFromList(player);
    EXPECT_EQ(enemies[4]->enemyTactic, ENEMYTACTIC::ENGAGE);
}

TEST_F(Registry, ForcedTacticsAndThePlayersDeath) {
    Five();
    EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), 3);  // no wave system in the scene
    EnemyManager::ForceEnemyTactic(ENEMYTACTIC::KEEPFARDISTANCE);
    for (EnemyAI* e : enemies) EXPECT_EQ(e->enemyTactic, ENEMYTACTIC::KEEPFARDISTANCE);
    EnemyManager::PlayerHasDied();
    EXPECT_TRUE(EnemyManager::enemyList.empty());
    for (EnemyAI* e : enemies) EXPECT_FALSE(e->enableAI);
    Steps(1);
    for (EnemyAI* e : enemies) EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
    // Enemies that start later register afresh.
    EnemyAI* late = MakeEnemy("F", {14, 0, 0});
    Steps(1);
    ASSERT_EQ(EnemyManager::enemyList.size(), 1u);
    EXPECT_EQ(late->ZSpread, 0.0f);
}


TEST_F(Registry, TheWaveSystemsLimitIsReadOncePerDistribution) {
    Five();
    GameObject* level = world->CreateGameObject("Waves");
    level->AddComponent<EnemyWaveSystem>()->MaxAttackers = 2;
    EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), 2);
    EnemyManager::SetEnemyTactics();
    EXPECT_EQ(Engaged(), "AB");
    // With a wave system in the scene, the group that registers is left to it.
    EnemyAI* late = MakeEnemy("F", {14, 0, 0});
    late->enemyTactic = ENEMYTACTIC::STANDSTILL;
    StepsFor(0.2f);
    EXPECT_EQ(late->enemyTactic, ENEMYTACTIC::STANDSTILL);
    level->SetActive(false);  // an inactive wave system is not the scene's
    EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), 3);
}

TEST_F(Registry, WithNoAttackersAllowedOnlyThoseThatAreHitEngage) {
    Five();
    world->CreateGameObject("Waves")->AddComponent<EnemyWaveSystem>()->MaxAttackers = 0;
    EnemyManager::SetEnemyTactics();
    EXPECT_EQ(Engaged(), "");
    DamageObject d = Blow(player, 1);
    enemies[3]->Hit(d);
    enemies[1]->Hit(d);
    EXPECT_EQ(Engaged(), "BD");  // each enemy that is hit fights back; nobody makes room
    // Any enemy still attacks a target inside its attack range.
    for (EnemyAI* e : enemies) e->sightDistance = 10;
    enemies[0]->transform().SetPosition({1.2f, 0, 0});
    enemies[0]->attackInterval = 0.1f;
    StepsFor(1.2f);  // its wind-up, then the blow
    EXPECT_FALSE(standIn->hits.empty());
}
