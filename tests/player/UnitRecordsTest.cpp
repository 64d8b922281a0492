/*
 * Pins down the plain data that fights are built on: the defaults and reflected fields of attack
 * records, the hit box worked out from a record and a facing, the fixed enum numbers, and the
 * loading of states and attacks from JSON. A small Target component stands at the receiving end
 * and is found through the IDamagable interface rather than by its own type.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/Direction.h"
#include "game/fight/unit/IDamagable.h"
#include "game/fight/unit/UnitState.h"

using namespace engine;
using namespace game;

namespace {

struct UnitRecords : game::testing::GameFixture {};

// A target that counts the attacks it receives and remembers who dealt the last one.
class Target : public Component, public IDamagable<DamageObject> {
    FB_COMPONENT(Target, Component)
public:
    int hits = 0;
    // A plain pointer, used here for comparison; it does not keep the attacker alive.
    GameObject* lastInflictor = nullptr;
    HitOutcome Hit(DamageObject& DO) override {
        ++hits;
        lastInflictor = DO.inflictor.get();
        // Every hit lands, so the counter equals the number of calls.
        return HitOutcome::Landed;
    }
};

}  // namespace

FB_REGISTER_COMPONENT(Target)

TEST_F(UnitRecords, DamageObjectStartsWithTheConstructorDefaults) {
    GameObject* attacker = world->CreateGameObject("Attacker");
    DamageObject d(7, attacker);
    EXPECT_EQ(d.damage, 7);
    EXPECT_EQ(d.inflictor.get(), attacker);
    EXPECT_EQ(d.animTrigger, "");
    EXPECT_FLOAT_EQ(d.duration, 1.0f);
    EXPECT_FLOAT_EQ(d.comboResetTime, 0.5f);
    EXPECT_FLOAT_EQ(d.animationSpeed, 1.0f);
    // Joined with or, so a single flag that starts as true fails the check.
    EXPECT_FALSE(d.knockDown || d.slowMotionEffect || d.DefenceOverride || d.isGroundAttack);
    EXPECT_EQ(d.CollSize, 0);
    EXPECT_EQ(d.hitSFX, "");

    // The record's fields are reflected in declared order, so data files and dumps read alike.
    const auto& fields = DamageObject::StaticType().fields();
    // The number is exact, so a new field in the record needs a new count here, and the two names
    // below hold the ends of the order.
    ASSERT_EQ(fields.size(), 21u);
    EXPECT_EQ(fields.front().name, "animTrigger");
    EXPECT_EQ(fields.back().name, "inflictor");
}

TEST_F(UnitRecords, HitBoxLiesAheadOfTheAttackerByItsFacing) {
    DamageObject d;
    d.CollSize = 2;
    d.collDistance = 1.5f;
    d.collHeight = 1;
    const Vector3 at{10, 0, 3};
    struct Case {
        DIRECTION facing;
        float centreX;
    } cases[] = {{DIRECTION::Right, 8.5f}, {DIRECTION::Left, 11.5f}};
    for (const Case& c : cases) {
        Bounds box = HitBox(d, at, FacingValue(c.facing), 0.8f);
        EXPECT_FLOAT_EQ(box.center.x, c.centreX);
        EXPECT_FLOAT_EQ(box.center.y, 1);
        EXPECT_FLOAT_EQ(box.center.z, 3);
        // Extents are half sizes: a CollSize of 2 gives 1 in x and y, and the depth of 0.8 gives
        // 0.4 in z.
        EXPECT_EQ(box.extents, (Vector3{1, 1, 0.4f}));
    }
    // A facing that was never assigned (0) keeps the box on the attacker.
    EXPECT_FLOAT_EQ(HitBox(d, at, 0, 1).center.x, 10);
}

TEST_F(UnitRecords, ASharedRecordCarriesItsLatestAttacker) {
    GameObject* first = world->CreateGameObject("First");
    GameObject* second = world->CreateGameObject("Second");
    GameObject* victim = world->CreateGameObject("Victim");
    victim->AddComponent<Target>();
    DamageObject attack(5, first);
    IDamagable<DamageObject>* target = FindDamagable<DamageObject>(*victim);
    ASSERT_NE(target, nullptr);
    target->Hit(attack);
    // The same record is sent again with a new inflictor, so the target must read the attacker at
    // each hit and not tie it to the record's first use.
    attack.inflictor = second;
    target->Hit(attack);
    auto* t = victim->GetComponent<Target>();
    EXPECT_EQ(t->hits, 2);
    EXPECT_EQ(t->lastInflictor, second);
    // An object without a damagable component gives null, so callers have to check before they
    // hit.
    EXPECT_EQ(FindDamagable<DamageObject>(*first), nullptr);
}

// Data and messages can refer to a state by number, so inserting a value in the middle would
// silently change their meaning.
TEST_F(UnitRecords, EnumValuesAreTheFixedNumbers) {
    EXPECT_EQ(static_cast<int>(UNITSTATE::IDLE), 0);
    EXPECT_EQ(static_cast<int>(UNITSTATE::ATTACK), 8);
    EXPECT_EQ(static_cast<int>(UNITSTATE::KNOCKDOWNGROUNDED), 15);
    EXPECT_EQ(static_cast<int>(UNITSTATE::USEWEAPON), 20);
    EXPECT_EQ(static_cast<int>(UNITSTATE::SPECIAL), 24);
    // 25 names with SPECIAL at 24 leave no gap in the range from 0 to 24.
    EXPECT_EQ(EnumNames<UNITSTATE>::values().size(), 25u);
    // Opposite facings are negatives of each other, which lets Left and Right serve directly as a
    // sign on the x axis.
    EXPECT_EQ(FacingValue(DIRECTION::Right), -1);
    EXPECT_EQ(FacingValue(DIRECTION::Left), 1);
    EXPECT_EQ(FacingValue(DIRECTION::Up), 2);
    EXPECT_EQ(FacingValue(DIRECTION::Down), -2);
}

TEST_F(UnitRecords, ScenesConfigureStatesAndAttackTables) {
    ASSERT_TRUE(LoadScene("Units", R"([
      {"name": "Hero", "id": "hero", "components": [
        {"type": "UnitState", "currentState": "DEFEND"},
        {"type": "Target"}
      ]}
    ])"));
    auto* state = Find("Hero")->GetComponent<UnitState>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->currentState, UNITSTATE::DEFEND);
    state->SetState(UNITSTATE::KNOCKDOWN);
    EXPECT_EQ(state->currentState, UNITSTATE::KNOCKDOWN);
    // By name (animation events, delayed calls) the state is its number.
    Find("Hero")->SendMessage("SetState", 19);
    EXPECT_EQ(state->currentState, UNITSTATE::STANDUP);

    // An attack record as data keeps its own values and the defaults of the rest.
    WriteAsset("settings/Jab.json", R"({"type": "DamageObject", "animTrigger": "Punch1", "damage": 12,
        "duration": 0.4, "knockDown": true, "hitSFX": "punch_1", "CollSize": 1.2})");
    auto jab = Resources::Load<DamageObject>("Jab");
    ASSERT_NE(jab, nullptr);
    EXPECT_EQ(jab->animTrigger, "Punch1");
    EXPECT_EQ(jab->damage, 12);
    EXPECT_FLOAT_EQ(jab->duration, 0.4f);
    EXPECT_FLOAT_EQ(jab->comboResetTime, 0.5f);  // unset fields keep the constructor's defaults
    EXPECT_TRUE(jab->knockDown);
    EXPECT_EQ(jab->hitSFX, "punch_1");
}
