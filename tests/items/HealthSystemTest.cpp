/*
 * Checks how a HealthSystem changes its hit points, what it reports through the class-wide
 * onHealthChange event and when it sends "Death". Unit pairs a HealthSystem with a component that
 * counts deaths, so one call can be judged by hit points, reports and messages together. Reports
 * are collected only after Listen, which therefore has to come before the calls under test. The
 * later tests cover the report at start and calls made by operation name.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "../frame/GameFixture.h"
#include "game/fight/unit/HealthSystem.h"
#include "platform/core/ClassWide.h"
#include "platform/data/Reflect.h"

using namespace engine;
using namespace game;

namespace {

// Counts the "Death" messages its object receives.
class DeathCounter : public Component {
    FB_COMPONENT(DeathCounter, Component)
public:
    int deaths = 0;
    void Death() { ++deaths; }
    // SendMessage finds a method by its registered name, so without this entry the counter would
    // stay at 0.
    static void describe(TypeBuilder<DeathCounter>& t) { t.op("Death", &DeathCounter::Death); }
};

}  // namespace

FB_REGISTER_COMPONENT(DeathCounter)

namespace {

struct Report {
    float percentage;
    GameObject* go;
};

struct Health : game::testing::GameFixture {
    std::vector<Report> reports;

    void SetUp() override {
        GameFixture::SetUp();
        // The event belongs to the class and not to a unit or world, so its state is reset on both
        // sides of a test.
        engine::ResetClassWideState();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::ResetClassWideState();
    }
    void Listen() {
        // Captures this, so the subscription must not outlive the fixture: a later event would
        // push into a destroyed vector.
        HealthSystem::onHealthChange.Subscribe([this](float p, GameObject* go) { reports.push_back({p, go}); });
    }
    // Takes no step, so the report a unit makes at its start is still pending and tests that never
    // step see just the reports of their own calls.
    HealthSystem* Unit(int max, int current, bool invulnerable = false) {
        GameObject* go = world->CreateGameObject("Unit");
        auto* h = go->AddComponent<HealthSystem>();
        h->MaxHp = max;
        h->CurrentHp = current;
        h->invulnerable = invulnerable;
        go->AddComponent<DeathCounter>();
        return h;
    }
    // Expects a unit made by Unit, which adds the counter read here; the units loaded from JSON
    // have none.
    static int Deaths(const HealthSystem* h) { return h->gameObject().GetComponent<DeathCounter>()->deaths; }
};

}  // namespace

TEST_F(Health, DamageIsClampedAndZeroSendsDeath) {
    // Death follows from ending a call at zero while vulnerable, even if the unit was there
    // already. Results stay within 0 and max: 18 - (-5) = 23 becomes 20. For INT_MIN, 10 - INT_MIN
    // does not fit in an int, so the row demands 20 and not a wrapped value.
    struct Case {
        const char* what;
        int max, current, damage;
        bool invulnerable;
        int hp, deaths;
    } cases[] = {
        {"a plain hit", 20, 20, 5, false, 15, 0},
        {"more than is left", 20, 3, 5, false, 0, 1},
        {"exactly what is left", 20, 5, 5, false, 0, 1},
        {"a hit at zero dies again", 20, 0, 5, false, 0, 1},
        {"a zero hit at zero", 20, 0, 0, false, 0, 1},
        {"negative damage heals up to full", 20, 18, -5, false, 20, 0},
        {"invulnerable", 20, 10, 100, true, 10, 0},
        {"invulnerable at zero", 20, 0, 5, true, 0, 0},
        {"the largest hit", 20, 10, INT_MAX, false, 0, 1},
        {"the largest heal", 20, 10, INT_MIN, false, 20, 0},
    };
    Listen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        HealthSystem* h = Unit(c.max, c.current, c.invulnerable);
        h->SubstractHealth(c.damage);
        EXPECT_EQ(h->CurrentHp, c.hp);
        EXPECT_EQ(Deaths(h), c.deaths);
        // Every call reports once, invulnerable or not.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].go, &h->gameObject());
        EXPECT_FLOAT_EQ(reports[0].percentage, static_cast<float>(c.hp) / static_cast<float>(c.max));
    }
}

TEST_F(Health, HealingIsClampedAndNeverKills) {
    // Here INT_MAX is the overflowing side: 10 + INT_MAX must end at 20. A negative amount can
    // bring a unit to zero, 5 - 10 giving 0, yet sends no Death, unlike SubstractHealth.
    struct Case {
        int current, amount, hp;
    } cases[] = {{15, 3, 18}, {15, 10, 20}, {5, -10, 0}, {10, INT_MAX, 20}, {10, INT_MIN, 0}};
    Listen();
    for (const Case& c : cases) {
        reports.clear();
        HealthSystem* h = Unit(20, c.current);
        h->AddHealth(c.amount);
        EXPECT_EQ(h->CurrentHp, c.hp) << c.current << " + " << c.amount;
        EXPECT_EQ(Deaths(h), 0);
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(Health, TheEventCarriesTheShareOfFullHealth) {
    Listen();
    Unit(20, 5)->SendHealthUpdateEvent();
    EXPECT_FLOAT_EQ(reports.back().percentage, 0.25f);
    // One over MaxHp first, then times CurrentHp, in single precision.
    Unit(3, 2)->SendHealthUpdateEvent();
    EXPECT_EQ(reports.back().percentage, (1.0f / 3.0f) * 2.0f);
    Unit(20, 0)->SendHealthUpdateEvent();
    EXPECT_EQ(reports.back().percentage, 0.0f);
    // A unit configured with no hit points at all reports empty, not a NaN.
    HealthSystem* broken = Unit(0, 0);
    broken->SendHealthUpdateEvent();
    EXPECT_EQ(reports.back().percentage, 0.0f);
    // The upper bound is MaxHp, here 0, so healing by 5 leaves 0.
    broken->AddHealth(5);
    EXPECT_EQ(broken->CurrentHp, 0);
    // With MaxHp below zero the lower bound wins: 3 - 1 = 2 still ends as 0.
    HealthSystem* negative = Unit(-4, 3);
    negative->SubstractHealth(1);
    EXPECT_EQ(negative->CurrentHp, 0);
    EXPECT_EQ(reports.back().percentage, 0.0f);
}

TEST_F(Health, EveryUnitReportsOnceAtStart) {
    Listen();
    // Thug leaves out MaxHp; its share of 0.5 with 10 hit points pins the default at 20.
    ASSERT_TRUE(LoadScene("Units", R"([
        {"name": "Hero", "tag": "Player", "components": [{"type": "HealthSystem", "MaxHp": 30, "CurrentHp": 30}]},
        {"name": "Thug", "tag": "Enemy", "components": [{"type": "HealthSystem", "CurrentHp": 10}]}])"));
    EXPECT_TRUE(reports.empty());  // not at creation
    Step();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].go, Find("Hero"));
    EXPECT_FLOAT_EQ(reports[0].percentage, 1.0f);
    EXPECT_EQ(reports[1].go, Find("Thug"));
    EXPECT_FLOAT_EQ(reports[1].percentage, 0.5f);
    Step(10);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(Health, WithoutSubscribersNothingIsRaised) {
    // Listen is left out on purpose: the hit must still clamp 20 - 25 to 0 and send Death with
    // nobody subscribed.
    HealthSystem* h = Unit(20, 20);
    h->SubstractHealth(25);
    EXPECT_EQ(h->CurrentHp, 0);
    EXPECT_EQ(Deaths(h), 1);
}

TEST_F(Health, DataAndScriptsReachTheOperationsByName) {
    HealthSystem* h = Unit(20, 20);
    const OpInfo* hit = h->type().FindOp("SubstractHealth");
    const OpInfo* heal = h->type().FindOp("AddHealth");
    ASSERT_TRUE(hit && heal);
    EXPECT_TRUE(CallOperation(h, *hit, OpArg{7}));
    EXPECT_EQ(h->CurrentHp, 13);
    EXPECT_TRUE(CallOperation(h, *heal, OpArg{2}));
    EXPECT_EQ(h->CurrentHp, 15);
    // Takes the last 15 points through a message, so the by-name route must also lead to Death.
    EXPECT_EQ(h->gameObject().SendMessage("SubstractHealth", OpArg{15}), 1);
    EXPECT_EQ(Deaths(h), 1);
}
