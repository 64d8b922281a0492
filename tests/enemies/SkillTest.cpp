// Fights that need skill: enemies that break a run of hits, armour, telegraphs, the player's
// hold, throw, special, roll and juggles, the leader's second phase and the difficulty.

#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestSupport.h"
#include "game/base/Difficulty.h"
#include "game/fight/enemies/EnemyLeader.h"
#include "game/fight/enemies/EnemyManager.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/fight/unit/HitFeel.h"
#include "game/fight/unit/LeaderEvents.h"
#include "game/level/EnemyWaveSystem.h"
#include "platform/data/Prefab.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;

namespace {

struct Skill : EnemyFixture {
    EnemyAI* enemy = nullptr;

    void SetUp() override {
        EnemyFixture::SetUp();
        AddGround();
    }
    // Puts the two 1.2 apart on one line, with the enemy turned to the player. Values such as
    // limits and armour are set by the tests after this call, since it creates a new enemy.
    void Standard() {
        MakePlayer({1.2f, 0, 0});
        enemy = MakeEnemy("Enemy", {0, 0, 0});
        enemy->sightDistance = 0;  // the tests drive the body themselves
        Steps(20);
        enemy->LookAtTarget(&player->transform());
    }
    // The shipped player at `x`, facing screen right (world -X).
    PlayerCombat* RealPlayer(float x) {
        auto prefab = engine::Resources::Load<engine::Prefab>("Player");
        engine::GameObject* p = engine::Instantiate(*world, *prefab, Vector3{x, 0, 0}, engine::Quaternion::identity());
        // HitNow takes the attacker from this field, so its blows now come from the shipped
        // player.
        player = p;
        auto* combat = p->GetComponent<PlayerCombat>();
        combat->currentDirection = DIRECTION::Right;
        return combat;
    }
    // Builds a new blow for each call and returns how the enemy took it: Landed, Blocked or
    // Ignored.
    HitOutcome HitNow(EnemyAI* e, int damage = 1) {
        DamageObject d = Blow(player, damage);
        return e->Hit(d);
    }
};

// The limit is 3 in each round, so the 5, 3 or 2 flinches come from the difficulty alone. On
// normal, health goes 20, 19, 18, 17, stays at 17 for the blocked hit and falls to 16 during the
// counter.
TEST_F(Skill, ARunOfHitsEndsInABreakOutByDifficulty) {
    struct Case {
        DIFFICULTY difficulty;
        int flinches;  // hits taken before the break-out
    } cases[] = {{DIFFICULTY::EASY, 5}, {DIFFICULTY::NORMAL, 3}, {DIFFICULTY::HARD, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        // A new world per round, so that no run of hits or stored difficulty carries over.
        TearDown();
        SetUp();
        SetDifficulty(world->prefs(), c.difficulty);
        Standard();
        enemy->hitStunLimit = 3;
        enemy->breakOut = BREAKOUT::COUNTER;
        for (int i = 0; i < c.flinches; ++i) {
            EXPECT_EQ(HitNow(enemy), HitOutcome::Landed) << "hit " << i;
            EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
            // Short enough for the next hit to belong to the same run, and the enemy still
            // flinches each time.
            StepsFor(0.2f);
        }
        const int hp = HealthOf(enemy)->CurrentHp;
        EXPECT_EQ(HitNow(enemy), HitOutcome::Blocked);  // the break-out meets the next one
        EXPECT_EQ(HealthOf(enemy)->CurrentHp, hp);
        // The counter does not start inside the blocked hit itself; it needs a moment of stepping.
        Steps(2);
        // The counter: a telegraphed blow that the next hit cannot stop.
        EXPECT_TRUE(enemy->telegraphing);
        EXPECT_TRUE(enemy->Armoured());
        // Armour does not mean immunity: the hit lands and costs a point, but the state stays
        // ATTACK.
        EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
        EXPECT_EQ(enemy->enemyState, UNITSTATE::ATTACK);
        EXPECT_EQ(HealthOf(enemy)->CurrentHp, hp - 1);
    }
}

TEST_F(Skill, APauseLongerThanTheGapStartsANewRun) {
    Standard();
    enemy->hitStunLimit = 2;
    EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
    StepsFor(0.2f);
    EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
    // With a limit of 2, a third hit in the same run would be blocked. After this pause it lands
    // and counts as the first of a new run, hence stunRun 1.
    StepsFor(EnemyActions::kStunRunGap + 0.2f);
    EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
    EXPECT_EQ(enemy->stunRun, 1);
    // Without a limit (the plain fighter) it never breaks out.
    enemy->hitStunLimit = 0;
    // Six hits at gaps of 0.1 seconds form one unbroken run, well past the limit of 2 used above.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
        StepsFor(0.1f);
    }
}

// The same blow hits the enemy during its wind-up with and without armour. Both times 3 of 20
// points are lost; only the unarmoured enemy drops its attack.
TEST_F(Skill, ArmourHurtsWithoutInterrupting) {
    for (bool armour : {true, false}) {
        SCOPED_TRACE(armour);
        TearDown();
        SetUp();
        Standard();
        // Set before ATTACK, so the attack starts with this value.
        enemy->AttackList[0].armour = armour;
        enemy->ATTACK();
        // 0.1 seconds lies inside the wind-up, which is never shorter than its floor. A later hit
        // might come after the telegraph and test nothing.
        StepsFor(0.1f);
        ASSERT_TRUE(enemy->telegraphing);
        EXPECT_EQ(HitNow(enemy, 3), HitOutcome::Landed);
        EXPECT_EQ(HealthOf(enemy)->CurrentHp, 17);
        EXPECT_EQ(enemy->enemyState, armour ? UNITSTATE::ATTACK : UNITSTATE::HIT);
        EXPECT_EQ(enemy->telegraphing, armour);
        // Long enough for the blow to arrive if it is still coming, so an empty list means that it
        // was cancelled and not merely late.
        StepsFor(1.2f);
        EXPECT_EQ(standIn->hits.size(), armour ? 1u : 0u);  // the armoured blow still came
    }
}

// The attack's own wind-up is scaled by 1.3 on easy and 0.8 on hard, then raised to the floor. On
// hard 0.4 becomes 0.32, but 0.3 would become 0.24 and is lifted to 0.3.
TEST_F(Skill, EveryWindUpLastsAtLeastItsFloorAndScalesWithDifficulty) {
    Standard();
    struct Case {
        DIFFICULTY difficulty;
        float own;
        float expected;
    } cases[] = {{DIFFICULTY::NORMAL, 0.4f, 0.4f},  {DIFFICULTY::EASY, 0.4f, 0.52f}, {DIFFICULTY::HARD, 0.4f, 0.32f},
                 {DIFFICULTY::HARD, 0.3f, 0.3f},    {DIFFICULTY::NORMAL, 0.05f, 0.3f}, {DIFFICULTY::EASY, 0.0f, 0.52f}};
    for (const Case& c : cases) {
        SetDifficulty(world->prefs(), c.difficulty);
        DamageObject attack;
        attack.windUp = c.own;
        // Used when an attack has no wind-up of its own: with 0 on easy the result is 0.4 * 1.3 =
        // 0.52.
        enemy->windUpTime = 0.4f;
        EXPECT_NEAR(enemy->WindUpFor(attack), c.expected, 1e-4f) << static_cast<int>(c.difficulty) << " " << c.own;
        EXPECT_GE(enemy->WindUpFor(attack), EnemyActions::kMinTelegraph);
    }
}

TEST_F(Skill, DifficultyIsStoredNormalByDefaultAndScalesDamageAndAttackers) {
    EXPECT_EQ(CurrentDifficulty(world->prefs()), DIFFICULTY::NORMAL);
    // A number outside the valid range is read as normal, just like a key that was never written.
    world->prefs().SetInt("Difficulty", 9);  // not one of the three
    EXPECT_EQ(CurrentDifficulty(world->prefs()), DIFFICULTY::NORMAL);
    Standard();
    // The attacker limit comes from the scene's wave system; the difficulty then shifts 2 to 1 on
    // easy and 3 on hard.
    world->CreateGameObject("Waves")->AddComponent<EnemyWaveSystem>()->MaxAttackers = 2;
    struct Case {
        DIFFICULTY difficulty;
        int damage;     // of a 2-point punch
        int attackers;  // of a limit of 2
    } cases[] = {{DIFFICULTY::EASY, 1, 1}, {DIFFICULTY::NORMAL, 2, 2}, {DIFFICULTY::HARD, 3, 3}};
    for (const Case& c : cases) {
        SetDifficulty(world->prefs(), c.difficulty);
        // The stored number is the enum value plus one, so code reading the preference directly
        // must subtract it again.
        EXPECT_EQ(world->prefs().GetInt("Difficulty"), static_cast<int>(c.difficulty) + 1);
        // Emptied so that the last recorded hit belongs to this round.
        standIn->hits.clear();
        enemy->ATTACK();
        // The wait is computed after the difficulty is set, because the wind-up changes with it; a
        // fixed time could fall short on easy.
        StepsFor(enemy->WindUpFor(enemy->AttackList[0]) + 0.05f);
        enemy->CheckForHit();
        ASSERT_FALSE(standIn->hits.empty());
        EXPECT_EQ(standIn->hits.back().damage, c.damage);
        EXPECT_EQ(EnemyManager::MaxEnemyAttacking(), c.attackers);
        // Drops what the attack still has scheduled before the enemy is made ready. Otherwise a
        // late blow with the old damage could reach the next round.
        enemy->CancelInvoke();
        enemy->StopAllCoroutines();
        enemy->Ready();
    }
}

TEST_F(Skill, AHeldEnemyIsKneedThenThrownIntoAnother) {
    PlayerCombat* combat = RealPlayer(1.0f);
    EnemyAI* held = MakeEnemy("Held", {0.2f, 0, 0});
    EnemyAI* other = MakeEnemy("Other", {-2.6f, 0, 0});
    for (EnemyAI* e : {held, other}) e->sightDistance = 0;
    Steps(30);
    // Only a reeling enemy lets itself be held.
    EXPECT_FALSE(combat->Grab(&held->gameObject()));
    // This hit brings the enemy into the reeling state that the grab needs, so the same call that
    // failed before now succeeds.
    ASSERT_EQ(HitNow(held), HitOutcome::Landed);
    ASSERT_TRUE(combat->Grab(&held->gameObject()));
    EXPECT_EQ(combat->state(), UNITSTATE::GRAB);
    EXPECT_EQ(held->enemyState, UNITSTATE::GRABBED);
    // Taken after the opening hit, so the drop measured below is the knee's alone.
    const int before = HealthOf(held)->CurrentHp;
    combat->Knee();
    StepsFor(0.4f);
    EXPECT_LT(HealthOf(held)->CurrentHp, before);  // the knee lands
    EXPECT_TRUE(held->held());                    // and the hold goes on
    EXPECT_EQ(combat->state(), UNITSTATE::GRAB);
    const int otherHp = HealthOf(other)->CurrentHp;
    combat->ThrowHeld(DIRECTION::Right);  // towards world -X, where the other one stands
    EXPECT_EQ(held->enemyState, UNITSTATE::KNOCKDOWN);
    bool knocked = false;
    // Looks after each step, since the knockdown state passes on once the enemy lies on the
    // ground. The bound of 150 steps ends the test if the throw misses.
    for (int i = 0; i < 150 && !knocked; ++i) {
        Steps(1);
        knocked = other->enemyState == UNITSTATE::KNOCKDOWN;
    }
    EXPECT_TRUE(knocked) << "the thrown enemy flew into the other";
    EXPECT_LT(HealthOf(other)->CurrentHp, otherHp);
    EXPECT_LT(held->transform().position().x, 0.0f);
}

// The cost is taken at once and returned only if the special runs to its end. Unanswered, the
// player is back at 20; answered, it stays without the cost and loses one more point to the blow.
TEST_F(Skill, TheSpecialCostsHealthGivenBackUnlessAnsweredBeforeItRecovers) {
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        TearDown();
        SetUp();
        PlayerCombat* combat = RealPlayer(0);
        auto* health = combat->GetComponent<HealthSystem>();
        EnemyAI* near = MakeEnemy("Near", {1.3f, 0, 0});  // behind the player: an all-round blow
        near->sightDistance = 0;
        Steps(30);
        combat->Special();
        EXPECT_EQ(combat->state(), UNITSTATE::SPECIAL);
        EXPECT_EQ(health->CurrentHp, 20 - combat->specialCost);
        if (answered) {
            // A few steps in, the special is still running, so the blow meets it before it
            // recovers.
            Steps(5);
            DamageObject d = Blow(&near->gameObject(), 1);
            d.DefenceOverride = true;
            EXPECT_EQ(combat->Hit(d), HitOutcome::Landed);
        }
        StepsFor(1.0f);
        EXPECT_EQ(health->CurrentHp, answered ? 20 - combat->specialCost - 1 : 20);
        // Unanswered, it struck behind the player too; answered, the blow cut it short.
        EXPECT_EQ(HealthOf(near)->CurrentHp < 20, !answered);
    }
    // Never paid with the last hit points.
    PlayerCombat* combat = RealPlayer(5);
    Steps(30);
    // With health equal to the cost, paying would leave 0, so the special must be refused.
    combat->GetComponent<HealthSystem>()->CurrentHp = combat->specialCost;
    combat->Special();
    EXPECT_NE(combat->state(), UNITSTATE::SPECIAL);
}

TEST_F(Skill, TheRollIsUntouchableOnlyForItsWindow) {
    PlayerCombat* combat = RealPlayer(0);
    Steps(30);
    const float x = combat->transform().position().x;
    // The direction is in screen terms: 1 is screen right, which is world -X, so x must fall.
    combat->Dodge({1, 0});
    EXPECT_EQ(combat->state(), UNITSTATE::DODGE);
    Steps(5);
    DamageObject d = Blow(nullptr, 2);
    d.DefenceOverride = true;
    // The hit is ignored although DefenceOverride is set; the very same blow lands once the window
    // is over.
    EXPECT_EQ(combat->Hit(d), HitOutcome::Ignored);
    EXPECT_EQ(combat->GetComponent<HealthSystem>()->CurrentHp, 20);
    // Together with the five steps already taken this passes the end of the window, whatever its
    // length.
    StepsFor(combat->dodgeInvulnerableTime);
    EXPECT_FALSE(combat->dodgeInvulnerable());
    EXPECT_EQ(combat->Hit(d), HitOutcome::Landed);
    EXPECT_LT(combat->transform().position().x, x - 1.0f);  // it rolled towards screen right
}

// The launching blow does not count towards the bound: with a limit of 2, two further hits land in
// the air and the third is ignored.
TEST_F(Skill, AJuggleIsBoundedAndTheEnemyAlwaysLands) {
    Standard();
    enemy->maxJuggleHits = 2;
    DamageObject launcher = Blow(player, 1);
    launcher.launch = true;
    ASSERT_EQ(enemy->Hit(launcher), HitOutcome::Landed);
    StepsFor(0.15f);
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
    // The following hits count as juggles only while the enemy is in the air, so the test stops
    // here if the launch failed.
    ASSERT_TRUE(enemy->airborne());
    EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
    StepsFor(0.1f);
    EXPECT_EQ(HitNow(enemy), HitOutcome::Landed);
    StepsFor(0.1f);
    EXPECT_EQ(HitNow(enemy), HitOutcome::Ignored);  // the bound
    EXPECT_EQ(enemy->juggleHits, 2);
    bool landed = false;
    // Being ignored must not keep the body up; it has to reach the ground within 300 steps.
    for (int i = 0; i < 300 && !landed; ++i) {
        Steps(1);
        landed = enemy->enemyState == UNITSTATE::KNOCKDOWNGROUNDED;
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(enemy->airborne());
}

TEST_F(Skill, TheLeaderEntersThenBelowHalfHealthCallsTwoHelpersAndChangesPattern) {
    int entrances = 0, phases = 0, reinforced = 0;
    // Subscribed before the leader exists, so that its entrance cannot be missed.
    LeaderEvents::onEntrance.Subscribe([&](engine::GameObject*, float) { ++entrances; });
    LeaderEvents::onPhaseChange.Subscribe([&](engine::GameObject*) { ++phases; });
    EnemyManager::onReinforcement.Subscribe([&](engine::GameObject*) { ++reinforced; });
    MakePlayer({3.0f, 0, 0});
    enemy = MakeEnemy("Leader", {0, 0, 0}, 20);
    enemy->sightDistance = 0;
    auto* leader = enemy->gameObject().AddComponent<EnemyLeader>();
    // The template has to be set before the second phase, which creates its helpers from it.
    leader->helperTemplate = engine::Resources::Load<engine::Prefab>("enemies/Brawler");
    leader->entranceTime = 0.5f;
    Steps(2);
    EXPECT_EQ(entrances, 1);
    EXPECT_TRUE(HealthOf(enemy)->invulnerable);  // its entrance
    StepsFor(0.6f);
    EXPECT_FALSE(HealthOf(enemy)->invulnerable);
    // The threshold is half of 20 and includes it: 11 leaves the first phase running, 10 starts
    // the second.
    HealthOf(enemy)->SubstractHealth(9);  // 11 of 20: above half
    Steps(2);
    EXPECT_EQ(leader->phase, 1);
    HealthOf(enemy)->SubstractHealth(1);  // exactly half
    Steps(2);
    EXPECT_EQ(leader->phase, 2);
    EXPECT_EQ(phases, 1);
    EXPECT_EQ(leader->helpersCalled, 2);
    EXPECT_EQ(reinforced, 2);
    // Going from 10 to 9 meets the condition again, yet the phase change must not be announced a
    // second time.
    HealthOf(enemy)->SubstractHealth(1);
    Steps(2);
    EXPECT_EQ(phases, 1);  // once
}

}  // namespace
