#include <gtest/gtest.h>

#include "EnemyTestSupport.h"
#include "platform/anim/AnimationClip.h"
#include "platform/data/Prefab.h"

using namespace engine;
using namespace game;

namespace {

struct Cast : game::testing::EnemyFixture {
    const std::vector<std::string> names{"enemies/Brawler", "enemies/Bruiser", "enemies/Kicker", "enemies/Counter",
                                         "enemies/Boss"};
    EnemyAI* Spawn(const std::string& name) {
        GameObject* go = Instantiate(*world, *Resources::Load<Prefab>(name), {0, 0, 0}, Quaternion::identity());
        return go ? go->GetComponent<EnemyAI>() : nullptr;
    }
    static float EventTime(const AnimationClip& clip, const char* function) {
        for (const AnimationEvent& e : clip.events())
            if (e.function == function) return e.time;
        return -1;
    }
};

}  // namespace

TEST_F(Cast, EveryAttackHasItsClipImpactAndARecoveryThatTheRecordCovers) {
    auto controller = Resources::Load<AnimatorController>("enemy");
    ASSERT_TRUE(controller);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EnemyAI* e = Spawn(name);
        ASSERT_TRUE(e);
        ASSERT_FALSE(e->AttackList.empty());
        for (const DamageObject& a : e->AttackList) {
            SCOPED_TRACE(a.animTrigger);
            const int p = controller->FindParameter(a.animTrigger);
            ASSERT_GE(p, 0);
            EXPECT_EQ(controller->parameters[p].type, AnimatorParameterType::Trigger);
            const int s = controller->FindState(a.animTrigger);
            ASSERT_GE(s, 0);
            const AnimationClip& clip = *controller->states[s].clip;
            const float impact = EventTime(clip, "Check4Hit");
            const float ready = EventTime(clip, "Ready");
            EXPECT_GT(impact, 0);
            EXPECT_GT(ready, impact);
            // The next decision must not cut the recovery short.
            EXPECT_GE(a.duration, ready);
            EXPECT_GT(a.damage, 0);
            EXPECT_FALSE(a.hitSFX.empty());
            // The box reaches the target at the enemy's attack distance.
            EXPECT_GE(a.collDistance + a.CollSize / 2 + 0.3f, e->attackRangeDistance);
        }
    }
}

TEST_F(Cast, EachWalksRoundABreakablePropInItsWay) {
    // Barrels and crates stand on the street as solid bodies: an enemy must see them as in its way
    // and step round them, not press against one for the rest of the fight.
    const char* props[] = {"props/Barrel", "props/Crate"};
    for (const std::string& name : names)
        for (const char* prop : props) {
            SCOPED_TRACE(name + " past " + prop);
            SetUp();
            AddGround();
            MakePlayer({0, 0, 0});
            ASSERT_TRUE(Instantiate(*world, *Resources::Load<Prefab>(prop), {2.8f, 0, 0}, Quaternion::identity()));
            EnemyAI* e = Spawn(name);
            ASSERT_TRUE(e);
            e->transform().SetPosition({5.5f, 0, 0});
            StepsFor(10);
            EXPECT_FALSE(standIn->hits.empty()) << "stood at " << e->transform().position().x << ", "
                                                << e->transform().position().z;
            TearDown();
        }
    SetUp();
}

TEST_F(Cast, FivePlayersOfDifferentWeightEachWorthItsTrouble) {
    std::vector<EnemyAI*> cast;
    for (const std::string& name : names) {
        EnemyAI* e = Spawn(name);
        ASSERT_TRUE(e) << name;
        cast.push_back(e);
        EXPECT_TRUE(e->enableAI) << name;
        EXPECT_EQ(e->gameObject().tag, "Enemy");
        EXPECT_EQ(e->gameObject().layer, Layers::NameToLayer("Enemy"));
        EXPECT_TRUE(e->pickARandomName ? static_cast<bool>(e->enemyNamesList) : !e->enemyName.empty()) << name;
        EXPECT_FALSE(e->diesOnPlayerContact) << name;
    }
    auto hp = [](EnemyAI* e) { return e->GetComponent<HealthSystem>()->MaxHp; };
    EnemyAI *brawler = cast[0], *bruiser = cast[1], *kicker = cast[2], *counter = cast[3], *boss = cast[4];
    // The quick one is the fastest and attacks most often; the heavy blocks and knocks down.
    for (EnemyAI* e : cast) {
        if (e == brawler) continue;
        EXPECT_GT(brawler->walkSpeed, e->walkSpeed);
    }
    EXPECT_GT(bruiser->defendChance, brawler->defendChance);
    EXPECT_TRUE(std::any_of(bruiser->AttackList.begin(), bruiser->AttackList.end(),
                            [](const DamageObject& a) { return a.knockDown; }));
    // The kicker strikes from further out than anyone.
    for (EnemyAI* e : cast) {
        if (e == kicker) continue;
        EXPECT_GT(kicker->attackRangeDistance, e->attackRangeDistance);
    }
    // The counter-puncher blocks most and answers fast.
    for (EnemyAI* e : cast) {
        if (e == counter) continue;
        EXPECT_GT(counter->defendChance, e->defendChance);
    }
    EXPECT_LT(counter->attackInterval, brawler->attackInterval);
    // The leader is the toughest and pays the most.
    for (EnemyAI* e : cast) {
        if (e == boss) continue;
        EXPECT_GT(hp(boss), hp(e));
        EXPECT_GT(boss->point, e->point);
        EXPECT_GT(e->point, 0);
    }
}
