#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EnemyTestSupport.h"
#include "platform/core/Random.h"
#include "game/fight/player/PlayerMovement.h"

using namespace engine;
using namespace game;

namespace {

struct Actions : game::testing::EnemyFixture {
    // Null until Face or the test itself makes an enemy. The world removes a dead enemy after a
    // while, and from then on the pointer must not be used.
    EnemyAI* enemy = nullptr;
    // An enemy at the origin facing a player 1.2 to its left (+X), both standing.
    void Face(float playerX = 1.2f) {
        AddGround();
        MakePlayer({playerX, 0, 0});
        enemy = MakeEnemy("Enemy", {0, 0, 0});
        enemy->sightDistance = 0;  // never spots the player: the tests drive the body themselves
        // 20 steps are 0.4 s, time for both bodies to start and come to rest on the ground before
        // the enemy is turned.
        Steps(20);
        enemy->LookAtTarget(&player->transform());
    }
};

}  // namespace

// Calls CheckForHit by hand in each round, so the record that is applied can be compared with the
// animation state that is playing at that moment.
TEST_F(Actions, ListOrderAppliesTheRecordWhoseAnimationPlays) {
    Face();
    enemy->AttackList = {Punch("Punch", 1), Punch("Kick", 2), Punch("Slam", 3)};
    std::vector<std::string> fired, applied;
    for (int i = 0; i < 4; ++i) {
        enemy->ATTACK();
        EXPECT_TRUE(enemy->telegraphing);  // the wind-up first
        // One step more than the wind-up, so that rounding cannot leave the enemy just short of
        // the swing. The wind-up belongs to the record just chosen, so it is asked for after
        // ATTACK.
        StepsFor(enemy->WindUpFor(*enemy->lastAttack()) + 0.02f);
        EXPECT_TRUE(enemy->IsInvoking("Ready"));
        Steps(3);
        fired.push_back(AnimStateOf(enemy));
        enemy->CheckForHit();
        applied.push_back(standIn->hits.back().trigger);
        // Drops the scheduled Ready before calling it directly. Left pending, it would fire during
        // a later round and end that attack early.
        enemy->CancelInvoke();
        enemy->Ready();
        Steps(3);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"Punch", "Kick", "Slam", "Punch"}));
    EXPECT_EQ(applied, fired);
    // Four attacks over three records: the fourth wraps to the first record, which leaves the
    // counter at 1.
    EXPECT_EQ(enemy->attackCounter(), 1);  // the counter's sequence is unchanged
    // Index 1 is the second round, the Kick that was built with damage 2.
    EXPECT_EQ(standIn->hits[1].damage, 2);
    EXPECT_EQ(standIn->hits[0].inflictor, &enemy->gameObject());
}

TEST_F(Actions, AnAttackPlaysItsClipAndTheImpactFrameHitsThePlayerOnce) {
    Face();
    enemy->ATTACK();
    EXPECT_EQ(enemy->enemyState, UNITSTATE::ATTACK);
    StepsFor(enemy->WindUpFor(*enemy->lastAttack()));
    EXPECT_TRUE(standIn->hits.empty());  // nothing lands during the wind-up
    StepsFor(0.5f);
    EXPECT_EQ(AnimStateOf(enemy), "Punch");
    ASSERT_EQ(standIn->hits.size(), 1u);  // the clip's Check4Hit
    // Together with the 0.5 s above this is 0.9 s after the wind-up, past the 0.7 s duration of
    // the punch, so a second hit or a late Ready would show by now.
    StepsFor(0.4f);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);  // the clip's Ready and the scheduled one
    EXPECT_EQ(standIn->hits.size(), 1u);
}

TEST_F(Actions, AttacksThatCannotStartChangeNothing) {
    Face();
    // An empty list has nothing to swing.
    enemy->AttackList.clear();
    enemy->ATTACK();
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
    // Without an attack under way there is no record to apply, and the call must cope with that.
    enemy->CheckForHit();
    EXPECT_TRUE(standIn->hits.empty());
    // A jumping player is not attacked unless the enemy may.
    enemy->AttackList = {Punch()};
    auto* movement = player->AddComponent<PlayerMovement>();
    movement->jumpInProgress = true;
    // The steps that follow move the clock on by 0.06 s, so a refused attack that still stamped
    // its time would differ from this value.
    const float before = enemy->lastAttackTime;
    Steps(3);
    enemy->ATTACK();
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
    EXPECT_EQ(enemy->lastAttackTime, before);
    enemy->AttackPlayerAirborne = true;
    enemy->ATTACK();
    EXPECT_EQ(enemy->enemyState, UNITSTATE::ATTACK);
}

TEST_F(Actions, TheHitBoxLiesAheadInTheFacingAndServesOnlyDamagableOthers) {
    Face(-1.2f);  // the player to the right (-X)
    enemy->ATTACK();
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Right);
    enemy->CheckForHit();
    EXPECT_EQ(standIn->hits.size(), 1u);
    // Turned away, the box misses.
    enemy->currentDirection = DIRECTION::Left;
    enemy->CheckForHit();
    EXPECT_EQ(standIn->hits.size(), 1u);
}

TEST_F(Actions, BlockingIsAChanceOfTheSeededGenerator) {
    Face();
    struct Case {
        float chance;
        // Set on the blow itself, it beats even a defendChance of 100, as the third case shows.
        bool override;
        int blocked;  // of 50 eligible hits
    } cases[] = {{0, false, 0}, {100, false, 50}, {100, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        enemy->defendChance = c.chance;
        int blocked = 0;
        for (int i = 0; i < 50; ++i) {
            // Clears the HIT or DEFEND state of the round before, so that each blow meets an enemy
            // that is free to block and the state read below belongs to this blow alone.
            enemy->Ready();
            // Zero damage, because fifty blows of even 1 would use up the 20 health points and
            // kill the enemy midway.
            DamageObject d = Blow(player, 0);
            d.DefenceOverride = c.override;
            enemy->Hit(d);
            const bool guarded = enemy->enemyState == UNITSTATE::DEFEND;
            blocked += guarded;
            // What the attacker is told, for its spark and hit-stop.
            EXPECT_EQ(enemy->lastHitOutcome(), guarded ? HitOutcome::Blocked : HitOutcome::Landed);
        }
        EXPECT_EQ(blocked, c.blocked);
    }
    // In between, the same seed blocks the same hits.
    auto run = [&] {
        // Seeding inside the run makes both runs draw the same numbers. Any extra draw from the
        // generator in Hit or Ready changes which hits are blocked, but equally in both runs.
        Random::InitState(7);
        enemy->defendChance = 40;
        std::vector<bool> r;
        for (int i = 0; i < 30; ++i) {
            enemy->Ready();
            DamageObject d = Blow(player, 0);
            enemy->Hit(d);
            r.push_back(enemy->enemyState == UNITSTATE::DEFEND);
        }
        return r;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    const long n = std::count(first.begin(), first.end(), true);
    // A chance of 40 in 100 over 30 hits gives about 12 blocks. The limits allow 5 to 19, which
    // leaves room for another sequence of numbers but rules out a chance that is ignored.
    EXPECT_GT(n, 4);
    EXPECT_LT(n, 20);
}

TEST_F(Actions, ABlockedHitCostsNothingAndHoldsTheGuardUntilReady) {
    Face();
    enemy->defendChance = 100;
    enemy->ATTACK();
    enemy->canDefendDuringAttack = false;
    DamageObject d = Blow(player, 5);
    enemy->Hit(d);  // during an attack it cannot block: the blow lands
    EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
    // 20 - 5 = 15. The blocked blow further down must leave this figure as it is.
    EXPECT_EQ(HealthOf(enemy)->CurrentHp, 15);
    StepsFor(0.5f);
    ASSERT_EQ(enemy->enemyState, UNITSTATE::IDLE);
    enemy->Hit(d);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::DEFEND);
    EXPECT_EQ(HealthOf(enemy)->CurrentHp, 15);
    EXPECT_TRUE(enemy->IsInvoking("Ready"));  // a guard ends even without its clip
    StepsFor(0.3f);
    EXPECT_EQ(AnimStateOf(enemy), "Defend");
    StepsFor(0.4f);  // the guard clip announces its end
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(Actions, AFlinchPushesAwayCancelsTheAttackAndEndsAfterTheRecovery) {
    Face();
    enemy->enemyTactic = ENEMYTACTIC::ENGAGE;
    enemy->ATTACK();
    DamageObject d = Blow(player, 3);
    enemy->Hit(d);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
    EXPECT_EQ(enemy->lastAttackTime, world->time.time);
    Steps(3);
    EXPECT_LT(enemy->transform().position().x, 0.0f);  // pushed away from the player at +X
    // Three steps and 21 more are 0.48 s after the blow, by which time the recovery must be over.
    StepsFor(0.42f);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(Actions, HitsAreIgnoredInTheAirAndOnTheGroundUnlessTheyAreGroundAttacks) {
    Face();
    DamageObject knock = Blow(player, 2);
    knock.knockDown = true;
    enemy->Hit(knock);
    Steps(4);
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWN);
    DamageObject d = Blow(player, 5);
    enemy->Hit(d);
    // Only the knockdown's 2 has been taken from 20; the blow of 5 in the air costs nothing.
    EXPECT_EQ(HealthOf(enemy)->CurrentHp, 18);
    EXPECT_EQ(enemy->lastHitOutcome(), HitOutcome::Ignored);
    // Lying on the ground.
    for (int i = 0; i < 200 && enemy->enemyState != UNITSTATE::KNOCKDOWNGROUNDED; ++i) Steps(1);
    // The loop above gives up after 200 steps, or 4 s, so an enemy that never comes to lie fails
    // here instead of hanging the test.
    ASSERT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    enemy->Hit(d);
    EXPECT_EQ(HealthOf(enemy)->CurrentHp, 18);
    EXPECT_EQ(enemy->lastHitOutcome(), HitOutcome::Ignored);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    DamageObject stomp = Blow(player, 3);
    stomp.isGroundAttack = true;
    enemy->KnockdownTimeout = 0.3f;
    enemy->Hit(stomp);
    // 18 - 3 = 15: the ground attack is the one blow that counts while the enemy lies.
    EXPECT_EQ(HealthOf(enemy)->CurrentHp, 15);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::GROUNDHIT);
    Steps(2);
    EXPECT_EQ(AnimStateOf(enemy), "GroundHit");
    // Back up after KnockdownTimeout + standUpTime.
    StepsFor(1.5f);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(Actions, AKnockdownFliesAwayLandsLiesAndStandsUp) {
    Face();
    enemy->KnockdownTimeout = 0.5f;
    DamageObject knock = Blow(player, 2);
    knock.knockDown = true;
    enemy->Hit(knock);
    // Starts with the state right after the blow, before any step, so the knockdown has to begin
    // inside Hit itself.
    std::vector<UNITSTATE> seen{enemy->enemyState};
    float maxHeight = 0;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        maxHeight = std::max(maxHeight, enemy->transform().position().y);
        // Records changes only: a state held for many frames appears once, and the list shows the
        // order of the phases without their lengths.
        if (seen.back() != enemy->enemyState) seen.push_back(enemy->enemyState);
    }
    EXPECT_EQ(seen, (std::vector<UNITSTATE>{UNITSTATE::KNOCKDOWN, UNITSTATE::KNOCKDOWNGROUNDED, UNITSTATE::STANDUP,
                                            UNITSTATE::IDLE}));
    EXPECT_GT(maxHeight, 0.5f);
    EXPECT_LT(enemy->transform().position().x, -1.0f);  // away from the player at +X
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);
}

TEST_F(Actions, AKnockdownOffTheStageStillEnds) {
    // No ground at all: the body never lands, yet every wait gives up and the enemy stands.
    MakePlayer({1.2f, 0, 0});
    enemy = MakeEnemy("Enemy", {0, 5, 0});
    enemy->sightDistance = 0;
    Steps(1);
    // Without gravity the body hangs where the knockdown carries it, so only the time limits can
    // end the waits.
    enemy->GetComponent<Rigidbody>()->SetUseGravity(false);
    DamageObject knock = Blow(nullptr, 1);
    knock.knockDown = true;
    enemy->Hit(knock);
    StepsFor(4.7f);
    // After 4.7 s the waits for a landing have run out and the enemy is getting up; it still needs
    // the time below to finish.
    EXPECT_EQ(enemy->enemyState, UNITSTATE::STANDUP);
    StepsFor(1.5f);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
}

TEST_F(Actions, ALethalHitStopsAfterTheEffectsAndACorpseTakesNoMoreHits) {
    Face();
    GameObject* behind = world->CreateGameObject("Behind");
    // The blow comes from -X while the enemy faces +X, so turning towards it would change both the
    // direction and the rotation checked below.
    behind->transform().SetPosition({-3, 0, 0});
    const Quaternion facing = enemy->transform().rotation();
    // 25 is more than the 20 health points, so this one blow kills.
    DamageObject d = Blow(behind, 25);
    enemy->Hit(d);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::DEATH);
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);  // not turned towards the blow
    EXPECT_EQ(enemy->transform().rotation(), facing);
    Steps(1);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);  // the disabled loop idles the body
    DamageObject late = Blow(player, 1);
    late.knockDown = true;
    enemy->Hit(late);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::IDLE);
    EXPECT_TRUE(enemy->IsInvoking() == false);
    StepsFor(1.5f);
    EXPECT_EQ(AnimStateOf(enemy), "Death");
    StepsFor(3.0f);
    // Looked up by name, because the enemy pointer no longer leads to a living object.
    EXPECT_EQ(world->Find("Enemy"), nullptr);  // flickered away: the late hit stopped nothing
}

TEST_F(Actions, AHitWithoutInflictorComesFromWhereTheEnemyStands) {
    Face();
    DamageObject d = Blow(nullptr, 1);
    enemy->Hit(d);
    EXPECT_EQ(enemy->enemyState, UNITSTATE::HIT);
    EXPECT_EQ(enemy->currentDirection, DIRECTION::Left);  // from the last look at the player
    // An inflictor on the enemy's own spot gives an offset of length zero, and dividing by that
    // length would put NaN into the position.
    const Vector3 p = enemy->transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST_F(Actions, WalkingStopsAtWallsAndDropsAndNeverAtANaNDirection) {
    AddBox("Ground", {0, -0.5f, 0}, {6, 1, 20});  // the floor ends at x = -3 and x = +3
    AddBox("Wall", {2.6f, 1, 0}, {0.2f, 2, 20});
    MakePlayer({10, 0, 0});
    enemy = MakeEnemy("Enemy", {1.0f, 0, 0});
    enemy->lookaheadDistance = 0.4f;
    enemy->sightDistance = 0;
    Steps(20);
    enemy->GetDistanceToTarget();
    for (int i = 0; i < 150; ++i) {
        // Measured anew before each walk, since the way to the player changes with every step.
        enemy->GetDistanceToTarget();
        enemy->WalkTo(1.4f, 0);
        Steps(1);
    }
    EXPECT_TRUE(enemy->wallspotted);
    // The wall is 0.2 thick around x = 2.6, so its near face is at 2.5. Less the capsule's radius
    // of 0.3, the centre may reach 2.2, plus 0.05 of tolerance.
    EXPECT_LT(enemy->transform().position().x, 2.5f - kRadius + 0.05f);
    // Towards a drop on the other side.
    player->transform().SetPosition({-10, 0, 0});
    Steps(1);
    for (int i = 0; i < 250; ++i) {
        enemy->GetDistanceToTarget();
        enemy->WalkTo(1.4f, 0);
        Steps(1);
    }
    EXPECT_TRUE(enemy->cliffSpotted);
    EXPECT_GT(enemy->transform().position().x, -3.0f);
    // Exactly zero: the enemy stands still at the edge and does not creep on.
    EXPECT_EQ(enemy->GetComponent<Rigidbody>()->velocity().x, 0.0f);
    // Standing exactly on the target's spot: a zero walking direction is no direction.
    player->transform().SetPosition(enemy->transform().position());
    Steps(1);
    enemy->GetDistanceToTarget();
    enemy->WalkTo(1.4f, 0.5f);
    Steps(2);
    const Vector3 p = enemy->transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.z));
}

TEST_F(Actions, RootMotionMovesTheUnitAlongTheGroundOnly) {
    Face();
    AnimatorOf(enemy)->applyRootMotion = true;
    enemy->currentDirection = DIRECTION::Right;
    enemy->animator->transform().SetLocalPosition({0.1f, 0.3f, 0.2f});
    const Vector3 before = enemy->transform().position();
    // Called directly, without a step, so that neither physics nor the animation adds to the
    // movement being measured.
    enemy->OnLateUpdate();
    const Vector3 after = enemy->transform().position();
    // Facing Right, the model's offset (0.1, 0.3, 0.2) moves the unit by (-0.1, 0, -0.2): x and z
    // change sign and the height is dropped.
    EXPECT_NEAR(after.x - before.x, -0.1f, 1e-5f);
    EXPECT_NEAR(after.y - before.y, 0.0f, 1e-5f);
    EXPECT_NEAR(after.z - before.z, -0.2f, 1e-5f);
    // The offset has passed to the unit, so the model must return to its origin; otherwise the
    // same distance would be added again on the next frame.
    EXPECT_EQ(enemy->animator->transform().localPosition(), Vector3::zero());
}

TEST_F(Actions, RandomNamesSkipEmptyLinesAndAMissingListIsLogged) {
    Face();
    auto names = std::make_shared<TextAsset>();
    // The first text mixes blank lines with both kinds of line ending, so a name must also come
    // without its carriage return. The other two hold no name at all and yield an empty one.
    struct Case {
        const char* text;
        std::vector<std::string> allowed;
    } cases[] = {{"\n\nRAZOR\r\n\nSPIKE\n", {"RAZOR", "SPIKE"}}, {"\n\n\r\n", {""}}, {"", {""}}};
    for (const Case& c : cases) {
        names->text = c.text;
        enemy->enemyNamesList = names;
        // The pick is random, so it is repeated to give a blank line a fair chance of turning up.
        for (int i = 0; i < 20; ++i) {
            const std::string n = enemy->GetRandomName();
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), n), c.allowed.end()) << n;
        }
    }
    enemy->enemyNamesList.reset();
    EXPECT_EQ(enemy->GetRandomName(), "");
    EXPECT_TRUE(log.Contains("no list of names was found, please create 'EnemyNames.txt' that contains a list of "
                             "enemy names and put it in the 'Resources' folder."));
}

TEST_F(Actions, EnemiesOfOneFightWearDifferentNamesWhileTheListLasts) {
    auto names = std::make_shared<TextAsset>();
    names->text = "RAZOR\nSPIKE\nBLADE\n";
    std::set<std::string> worn;
    for (int i = 0; i < 4; ++i) {
        EnemyAI* e = MakeEnemy("Named " + std::to_string(i), {2.0f * static_cast<float>(i) + 4, 0, 0});
        // Set before the enemy's first step, because the name is picked when it starts.
        e->pickARandomName = true;
        e->enemyNamesList = names;
        Steps(1);  // started: named
        ASSERT_FALSE(e->enemyName.empty());
        // insert reports false for a name already in the set, so each of the first three enemies
        // must bring a new one. The fourth finds all three taken.
        if (i < 3) EXPECT_TRUE(worn.insert(e->enemyName).second) << e->enemyName << " worn twice";
        else EXPECT_TRUE(worn.count(e->enemyName)) << "the list ran out: a name is shared";
    }
}
