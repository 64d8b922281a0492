/*
 * Puts one enemy or a small group near a player on a floor of boxes, steps the world and checks
 * what the enemies decide: how they class distance, where they walk and stop, when they strike and
 * how they die. An enemy first has to enter EnemyManager::enemyList and be given a tactic and a
 * ZSpread, which takes a few steps; tests that set these by hand do so afterwards. Blows that land
 * on the player are read from standIn->hits, and blows against an enemy go straight into its Hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyTestSupport.h"
#include "game/base/PrefKeys.h"
#include "platform/physics/Collision.h"
#include "platform/store/Prefs.h"

using namespace engine;
using namespace game;

namespace {

struct Decisions : game::testing::EnemyFixture {};

}  // namespace

TEST_F(Decisions, RangeClassesAndTheirBorders) {
    AddGround();
    MakePlayer({0, 0, 0});
    EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0});
    Steps(1);
    // Attack 1.5 (depth tolerance 1.0 of hitZRange 2), close 2.0, mid 3.0, far 4.5.
    e->attackRangeDistance = 1.5f;
    // X and depth count differently. At X 1.5 a depth of 0.99 is in attack range, while exactly
    // 1.0 is not. At X 3.0 the enemy is at mid range on the line, but a depth of 3.5 makes the
    // straight distance about 4.61, beyond the far border of 4.5. At X 0 even a depth of 5 stays
    // close range, so close range does not mean near in depth.
    struct Case {
        float x, z;
        RANGE expected;
    } cases[] = {
        {1.5f, 0.99f, RANGE::ATTACKRANGE}, {1.5f, 1.0f, RANGE::CLOSERANGE}, {-1.5f, 0, RANGE::ATTACKRANGE},
        {1.51f, 0, RANGE::CLOSERANGE},     {2.99f, 0, RANGE::CLOSERANGE},   {3.0f, 0, RANGE::MIDRANGE},
        {4.49f, 0, RANGE::MIDRANGE},       {3.0f, 3.5f, RANGE::FARRANGE},   {4.5f, 0, RANGE::FARRANGE},
        {0, 5.0f, RANGE::CLOSERANGE},
    };
    for (const Case& c : cases) {
        e->transform().SetPosition({0, 0, 0});
        player->transform().SetPosition({c.x, 0, c.z});
        EXPECT_EQ(e->GetDistanceToTarget(), c.expected) << c.x << ", " << c.z;
    }
    // Without a target the answer is the farthest class, so a missing target never reads as one in
    // reach.
    e->target = nullptr;
    EXPECT_EQ(e->GetDistanceToTarget(), RANGE::FARRANGE);
}

TEST_F(Decisions, EachTacticWalksToItsDistanceAndAnyTacticAttacksInReach) {
    struct Case {
        ENEMYTACTIC tactic;
        float from, lo, hi;  // where the enemy ends up, as X distance to the player
    } cases[] = {
        {ENEMYTACTIC::ENGAGE, 6, 0, 1.4f},
        {ENEMYTACTIC::KEEPCLOSEDISTANCE, 6, 1.0f, 2.05f},
        {ENEMYTACTIC::KEEPMEDIUMDISTANCE, 6, 2.0f, 3.05f},
        {ENEMYTACTIC::KEEPFARDISTANCE, 7, 3.5f, 4.55f},
        {ENEMYTACTIC::KEEPMEDIUMDISTANCE, 1.8f, 2.0f, 3.05f},  // backs off
        {ENEMYTACTIC::STANDSTILL, 6, 0, 0},  // where it was told to stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tactic));
        SetUp();
        AddGround();
        MakePlayer({0, 0, 0});
        EnemyAI* e = MakeEnemy("Enemy", {c.from, 0, 0});
        e->attackInterval = 1000;  // walking only
        StepsFor(0.2f);            // registered and distributed
        // The distribution hands out tactics itself, ENGAGE for a lone enemy, so the tactic under
        // test is set only after that has happened.
        e->enemyTactic = c.tactic;
        const float x0 = e->transform().position().x;
        StepsFor(6);
        // The player stands at X 0, so the enemy's X is its distance. STANDSTILL is measured
        // against x0 instead, because the enemy may already have moved before the tactic was set.
        const float dx = e->transform().position().x;
        const bool still = c.tactic == ENEMYTACTIC::STANDSTILL;
        EXPECT_GE(dx, still ? x0 - 0.06f : c.lo);
        EXPECT_LE(dx, still ? x0 + 0.06f : c.hi);
        // No blow may have landed while walking; otherwise the check after the player moves into
        // range would pass on an old hit.
        EXPECT_TRUE(standIn->hits.empty());
        // The target walks into attack range: every tactic attacks.
        e->attackInterval = 0.5f;
        player->transform().SetPosition({dx - 1.1f, 0, 0});
        StepsFor(1.2f);
        EXPECT_FALSE(standIn->hits.empty());
        TearDown();
    }
    // The framework calls TearDown once more after the test body. The last case has already torn
    // the world down, so a fresh one is set up here for that final call. The other tests that
    // rebuild the world for each case end the same way.
    SetUp();
}

TEST_F(Decisions, AnEngagingEnemyEndsUpAtADepthFromWhichItAttacks) {
    // A place in the group's depth spread may lie beyond the depth reach of the attacks (1.0 of
    // hitZRange 2): the engaging enemy still has to end up where it can hit a target standing still.
    struct Case {
        const char* what;
        float spread;
        Vector3 from;
    } cases[] = {
        {"last of four in the spread", 1.3f, {6, 0, 0}},
        {"spread just at the reach", 1.0f, {6, 0, -2}},
        {"close along X but too deep", 1.3f, {0.6f, 0, -1.2f}},
        {"below the line counts as on it", -1.8f, {5, 0, 2}},
        {"well within reach", 0.6f, {6, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddGround();
        MakePlayer({0, 0, 0});
        EnemyAI* e = MakeEnemy("Enemy", c.from);
        e->attackInterval = 0.5f;
        StepsFor(0.2f);  // registered, spread and distributed
        ASSERT_EQ(e->enemyTactic, ENEMYTACTIC::ENGAGE);
        // Overrides the place given by the distribution. With hitZRange 2 a blow needs a depth
        // below 1.0, so an enemy that simply walked to a spread of 1.3, or to exactly 1.0, would
        // stand there without ever striking. The test passes only if the enemy gives up its place
        // for one within reach.
        e->ZSpread = c.spread;
        StepsFor(5);
        EXPECT_FALSE(standIn->hits.empty());
        const float depth = std::fabs(e->transform().position().z - player->transform().position().z);
        EXPECT_LT(depth, e->hitZRange * 0.5f);
        TearDown();
    }
    SetUp();
}

TEST_F(Decisions, EngagingEnemiesSpreadInDepthAroundTheTargetInsteadOfQueuing) {
    // Three enemies engage a target that stands still. Each must end up at its own depth, a body
    // apart from the others, within the depth its blows reach, and strike.
    struct Case {
        const char* what;
        Vector3 from[3];
    } cases[] = {
        {"in a file on the target line", {{5, 0, 0}, {6.5f, 0, 0}, {8, 0, 0}}},
        {"from both sides, registered from the back", {{6, 0, -1.5f}, {-6, 0, 0}, {7, 0, 1.5f}}},
        {"abreast, registered against their depth order", {{6, 0, 1}, {6, 0, 0}, {6, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddGround();
        MakePlayer({0, 0, 0});
        std::vector<EnemyAI*> group;
        for (int i = 0; i < 3; ++i) {
            group.push_back(MakeEnemy(std::string(1, static_cast<char>('A' + i)), c.from[i]));
            group.back()->attackInterval = 1.0f;
            group.back()->hitRecoveryTime = 0.2f;
        }
        StepsFor(0.2f);  // registered, spread and distributed
        for (EnemyAI* e : group) ASSERT_EQ(e->enemyTactic, ENEMYTACTIC::ENGAGE);
        float closest = 1e9f;  // the least depth between two enemies on one side, once settled
        for (int step = 0; step < 400; ++step) {
            Steps(1);
            // The first 300 steps are for walking up and sorting out places; only the last 100
            // count, and the gap must hold in every one of them.
            if (step < 300) continue;
            for (int i = 0; i < 3; ++i)
                for (int j = i + 1; j < 3; ++j) {
                    const Vector3 a = group[i]->transform().position(), b = group[j]->transform().position();
                    // Enemies on opposite sides of the target may share a depth without getting in
                    // each other's way, so only pairs on one side are compared. Of three enemies
                    // two are always on the same side, so closest always gets a real value.
                    if ((a.x > 0) == (b.x > 0)) closest = std::min(closest, std::fabs(a.z - b.z));
                }
        }
        EXPECT_GE(closest, 2 * kRadius);
        for (EnemyAI* e : group) {
            SCOPED_TRACE(e->gameObject().name);
            EXPECT_LT(std::fabs(e->transform().position().z), e->hitZRange * 0.5f);
            bool struck = false;
            // Each enemy has to be found as the inflictor of a blow; one enemy striking for the
            // whole group is not enough.
            for (const auto& h : standIn->hits) struck |= h.inflictor == &e->gameObject();
            EXPECT_TRUE(struck);
        }
        TearDown();
    }
    SetUp();
}

TEST_F(Decisions, EnemiesWalkingUpSideBySideKeepABodyApart) {
    // Two enemies that hold the same distance on the same depth line walk up together: they must
    // not arrive as one knot of bodies pressed against each other.
    AddGround();
    MakePlayer({0, 0, 0});
    EnemyAI* a = MakeEnemy("A", {8, 0, 0.2f});
    EnemyAI* b = MakeEnemy("B", {8.4f, 0, -0.2f});
    StepsFor(0.2f);
    for (EnemyAI* e : {a, b}) {
        e->enemyTactic = ENEMYTACTIC::KEEPMEDIUMDISTANCE;
        e->ZSpread = 0;
        e->attackInterval = 1000;
    }
    float closest = 1e9f;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        // They start only about 0.57 apart (0.4 along X and 0.4 in depth), so the first 60 steps
        // are left out of the measurement.
        if (step < 60) continue;  // drawing apart
        const Vector3 p = a->transform().position(), q = b->transform().position();
        // Distance in the ground plane, since they may keep apart along X, in depth or both.
        closest = std::min(closest, std::hypot(p.x - q.x, p.z - q.z));
    }
    EXPECT_GT(closest, 2 * kRadius + 0.1f);
    EXPECT_LT(a->transform().position().x, 3.1f);  // both came up to their distance
    EXPECT_LT(b->transform().position().x, 3.1f);
}

TEST_F(Decisions, AnEnemyWalksRoundAnObstacleBetweenItAndTheTarget) {
    // A crate on the straight way (as a dumpster or a stack of boxes on the street): the enemy
    // steps round it in depth instead of standing behind it for good.
    struct Case {
        // The crates differ in which way round is short. The first covers depths -0.5 to 0.5, the
        // same on both sides. The second covers -1.8 to 0.8, so the near end is at positive depth.
        // The third lies between the two in depth and covers X -1.3 to 1.3, so the enemy at X 0.3
        // has to go round it along X.
        const char* what;
        Vector3 crate, size, from;
    } cases[] = {
        {"square in the way", {2.6f, 0.5f, 0}, {1, 1, 1}, {5, 0, 0}},
        {"long side across, mostly behind the line", {2.6f, 0.7f, -0.5f}, {1.4f, 1.4f, 2.6f}, {5, 0, 0}},
        {"in the way in depth", {0, 0.7f, -1.8f}, {2.6f, 1.4f, 1.0f}, {0.3f, 0, -3.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AddGround();
        AddBox("Crate", c.crate, c.size);
        MakePlayer({0, 0, 0});
        EnemyAI* e = MakeEnemy("Enemy", c.from);
        e->lookaheadDistance = 0.2f;
        e->attackInterval = 0.5f;
        StepsFor(8);
        EXPECT_FALSE(standIn->hits.empty()) << "stood at " << e->transform().position().x << ", "
                                            << e->transform().position().z;
        TearDown();
    }
    SetUp();
}

TEST_F(Decisions, AnEnemyThrownOntoAPropStepsDownToTheTargetButStopsAtAPit) {
    struct Case {
        const char* what;
        float height;  // of the prop the enemy stands on
        bool pit;      // the target stands beyond a hole without a floor
        bool reaches;
    } cases[] = {
        {"a crate", 1.0f, false, true},
        {"a stack of crates", 1.8f, false, true},
        {"the street edge over a pit", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.pit) {
            AddBox("Street", {6, -0.5f, 0}, {8, 1, 20});  // ends at x = 2: the hole lies below x < 2
            AddBox("Far side", {-6, -0.5f, 0}, {8, 1, 20});
        } else {
            AddGround();
            // Centred at half its height, the prop rests on the ground and its top is at c.height,
            // where the enemy is placed.
            AddBox("Prop", {3.5f, c.height / 2, 0}, {1.2f, c.height, 1.2f});
        }
        MakePlayer({0, 0, 0});
        // The hole reaches from X 2 down to -2, so the player must leave X 0 for the far side, or
        // it would have no floor under it.
        if (c.pit) player->transform().SetPosition({-2.5f, 0, 0});
        EnemyAI* e = MakeEnemy("Enemy", {3.5f, c.height, 0});
        e->lookaheadDistance = 0.2f;
        e->attackInterval = 0.5f;
        StepsFor(6);
        EXPECT_EQ(!standIn->hits.empty(), c.reaches);
        EXPECT_GT(e->transform().position().y, -0.5f);  // nobody walked into the hole
        TearDown();
    }
    SetUp();
}

TEST_F(Decisions, AttacksComeStrictlyAfterTheIntervalAndAHitTakenDelaysThem) {
    AddGround();
    MakePlayer({1.2f, 0, 0});
    EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0});
    e->attackInterval = 1.5f;
    for (int i = 0; i < 200 && e->enemyState != UNITSTATE::ATTACK; ++i) Steps(1);
    ASSERT_EQ(e->enemyState, UNITSTATE::ATTACK);
    const float first = e->lastAttackTime;
    // The wait is strict: an attack at exactly 1.5 s would be too early, and the two steps above
    // it are all the delay allowed.
    EXPECT_GT(first, 1.5f);
    EXPECT_LT(first, 1.5f + 2 * kStep);
    StepsFor(1.0f);
    DamageObject d = Blow(player, 1);
    e->Hit(d);
    const float hitAt = world->time.time;
    for (int i = 0; i < 200 && e->enemyState != UNITSTATE::ATTACK; ++i) Steps(1);
    ASSERT_EQ(e->enemyState, UNITSTATE::ATTACK);
    EXPECT_GT(e->lastAttackTime - hitAt, 1.5f);
    // The hit comes about 1 s after the first attack and starts the wait of 1.5 s again, so the
    // attacks lie more than 2.5 s apart. Without that restart the second one would come after
    // about 1.5 s.
    EXPECT_GT(e->lastAttackTime - first, 2.5f);
}

TEST_F(Decisions, TheEnemyWaitsUntilItSeesTheTarget) {
    AddGround();
    MakePlayer({12, 0, 0});
    EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0});
    StepsFor(1);
    EXPECT_FALSE(e->targetSpotted);
    // An exact comparison: at 12 units the player is out of sight, and the enemy must not have
    // moved at all. At 9 it is seen.
    EXPECT_EQ(e->transform().position().x, 0.0f);
    player->transform().SetPosition({9, 0, 0});
    Steps(1);
    EXPECT_TRUE(e->targetSpotted);
    EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);  // the first decision is the next frame's
    Steps(1);
    EXPECT_EQ(e->enemyState, UNITSTATE::WALK);
}

TEST_F(Decisions, TheDepthSpreadCentresAGroupOnTheTargetLine) {
    AddGround();
    MakePlayer({0, 0, 0});
    struct Case {
        int n;
        // Places are 1.2 apart and centred on 0: place i of n is (i - (n - 1) / 2) * 1.2. For four
        // that gives -1.8, -0.6, 0.6 and 1.8, but the last is held at 1.3. The low end has no such
        // limit and stays at -1.8.
        std::vector<float> spread;
    } cases[] = {{3, {-1.2f, 0, 1.2f}}, {4, {-1.8f, -0.6f, 0.6f, 1.3f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // The list is static and outlives the enemies of the case before, so each case starts it
        // empty.
        EnemyManager::enemyList.clear();
        std::vector<EnemyAI*> group;
        for (int i = 0; i < c.n; ++i) group.push_back(MakeEnemy(std::string(1, static_cast<char>('A' + i)), {8.0f + i, 0, 0}));
        Steps(1);
        StepsFor(0.12f);
        for (int i = 0; i < c.n; ++i) EXPECT_NEAR(group[i]->ZSpread, c.spread[i], 1e-5f);
        for (EnemyAI* e : group) world->Destroy(&e->gameObject());
        Steps(1);
    }
}

TEST_F(Decisions, EntriesOfAnUnloadedSceneDoNotCountInTheSpread) {
    AddGround();
    MakePlayer({0, 0, 0});
    MakeEnemy("Old1", {8, 0, 0});
    MakeEnemy("Old2", {9, 0, 0});
    Steps(1);
    ASSERT_EQ(EnemyManager::enemyList.size(), 2u);
    ASSERT_TRUE(world->LoadSceneNow("Empty") || true);  // unknown scene: the old one is torn down anyway
    // Walks over a copy of the root list, so destroying objects cannot disturb the loop.
    for (GameObject* root : std::vector<GameObject*>(world->roots())) world->Destroy(root);
    Steps(1);
    EXPECT_FALSE(EnemyManager::enemyList[0]);  // a weak handle reads as gone
    AddGround();
    MakePlayer({0, 0, 0});
    std::vector<EnemyAI*> group{MakeEnemy("A", {8, 0, 0}), MakeEnemy("B", {9, 0, 0}), MakeEnemy("C", {10, 0, 0})};
    Steps(1);
    StepsFor(0.12f);
    // These are the outer places of a group of three. With the two gone entries counted as well,
    // the group would be spread as five, starting at -2.4. The size check below shows that the old
    // entries were also dropped from the list.
    EXPECT_NEAR(group[0]->ZSpread, -1.2f, 1e-5f);
    EXPECT_NEAR(group[2]->ZSpread, 1.2f, 1e-5f);
    EXPECT_EQ(EnemyManager::enemyList.size(), 3u);
}

TEST_F(Decisions, TheDeathStepRunsOncePaysAndAnnounces) {
    AddGround();
    MakePlayer({3, 0, 0});
    EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0}, 5);
    e->point = 15;
    world->prefs().SetInt(PrefKeys::kBest, 100);
    world->prefs().SetInt(PrefKeys::kBest2, 7);
    std::vector<GameObject*> removed;
    EnemyActions::OnUnitDestroy.Subscribe([&](GameObject* g) {
        removed.push_back(g);
        // The wave system hears of the kill before the coins are paid.
        EXPECT_EQ(world->prefs().GetInt(PrefKeys::kBest), 100);
    });
    Steps(2);
    ASSERT_EQ(EnemyManager::enemyList.size(), 1u);
    DamageObject d = Blow(player, 9);
    // 9 damage against 5 health kills, and the whole death step runs inside this call: the checks
    // below follow without a step of the world. Both balances grow by the enemy's 15 points, 100
    // to 115 and 7 to 22.
    e->Hit(d);
    EXPECT_TRUE(e->isDead);
    EXPECT_FALSE(e->enableAI);
    EXPECT_EQ(e->gameObject().layer, Layers::NameToLayer("Default"));
    EXPECT_TRUE(EnemyManager::enemyList.empty());
    EXPECT_EQ(removed, std::vector<GameObject*>{&e->gameObject()});
    EXPECT_EQ(world->prefs().GetInt(PrefKeys::kBest), 115);
    EXPECT_EQ(world->prefs().GetInt(PrefKeys::kBest2), 22);
    // Holds the new balance, not the reward.
    EXPECT_EQ(e->coinmanager, 115);
    // A second death message, a deadly contact and a late hit pay nothing and announce nothing.
    HealthOf(e)->SubstractHealth(3);
    // The contact is made by hand, without physics; only its object is filled in, whose tag
    // decides what the touch does.
    Collision deadly;
    GameObject* spikes = world->CreateGameObject("Spikes");
    spikes->tag = "Death";
    deadly.gameObject = spikes;
    e->OnCollisionEnter(deadly);
    e->Hit(d);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(world->prefs().GetInt(PrefKeys::kBest), 115);
    Steps(1);
    EXPECT_EQ(e->enemyState, UNITSTATE::IDLE);
    EXPECT_TRUE(e->isDead);
}

TEST_F(Decisions, TouchingThePlayerKillsOnlyWhenAskedAndDeadlyObjectsAlways) {
    AddGround();
    MakePlayer({3, 0, 0});
    // The flag matters only for an object tagged Player: with it set, an Untagged object still
    // does no harm, and a Death object kills even when it is off.
    struct Case {
        const char* tag;
        bool diesOnPlayerContact;
        bool dies;
    } cases[] = {{"Player", false, false}, {"Player", true, true}, {"Death", false, true}, {"Untagged", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.diesOnPlayerContact ? " deadly" : ""));
        EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0});
        e->diesOnPlayerContact = c.diesOnPlayerContact;
        GameObject* other = world->CreateGameObject("Other");
        other->tag = c.tag;
        Collision contact;
        contact.gameObject = other;
        e->OnCollisionEnter(contact);
        EXPECT_EQ(e->isDead, c.dies);
    }
}

TEST_F(Decisions, AnEnemyKnockedDownAndKilledLyingDoesNotGetUp) {
    AddGround();
    MakePlayer({1.2f, 0, 0});
    EnemyAI* e = MakeEnemy("Enemy", {0, 0, 0}, 4);
    // With no sight the enemy never notices the player 1.2 away, so it does not start a move of
    // its own before the knockdown.
    e->sightDistance = 0;
    Steps(2);
    DamageObject knock = Blow(player, 1);
    knock.knockDown = true;
    e->Hit(knock);
    for (int i = 0; i < 200 && e->enemyState != UNITSTATE::KNOCKDOWNGROUNDED; ++i) Steps(1);
    ASSERT_EQ(e->enemyState, UNITSTATE::KNOCKDOWNGROUNDED);
    // The knockdown took 1 of 4 health, so 5 more is deadly. The blow is marked as a ground attack
    // because the enemy is lying down when it lands.
    DamageObject stomp = Blow(player, 5);
    stomp.isGroundAttack = true;
    e->Hit(stomp);
    EXPECT_TRUE(e->isDead);
    // Checked on each of the 90 steps, not just at the end, so that even a short start of getting
    // up is caught.
    for (int i = 0; i < 90; ++i) {
        Steps(1);
        const std::string s = AnimStateOf(e);
        EXPECT_TRUE(s == "GroundHit" || s == "KnockDownEnd") << s;
    }
}
