/*
 * Plays pickups, breakable props, item drops, a training dummy and projectiles against a small
 * physics world and checks what each leaves behind. The fixture writes its own Loot and Pieces
 * templates and a ground box; tests then place a player, items or enemies, set fields and advance
 * time with Step. Much of the outcome, such as range messages and the removal of used objects, is
 * visible only after a step, so the order of setting fields, stepping and checking matters. The
 * last test leaves the fixture aside and goes through the project's own prefabs.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/base/TimeToLive.h"
#include "game/fight/items/BreakableObject.h"
#include "game/fight/items/HealthPickup.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/fight/items/Projectile.h"
#include "game/fight/items/SpawnItemOnDestroy.h"
#include "game/fight/items/TrainingDummy.h"
#include "game/fight/items/WeaponPickup.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/fight/unit/UnitState.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

// Counts blows, for the projectile's targets.
class Target : public engine::Component, public IDamagable<DamageObject> {
    FB_COMPONENT(Target, engine::Component)
public:
    int hits = 0;
    // Reports each blow as landed, so a projectile that ends on a hit has a reason to do so.
    HitOutcome Hit(DamageObject&) override {
        ++hits;
        return HitOutcome::Landed;
    }
};

// Records the messages a pickup sends to the player.
class ItemListener : public engine::Component {
    FB_COMPONENT(ItemListener, engine::Component)
public:
    std::vector<std::string> heard;
    void ItemInRange(GameObject*) { heard.push_back("in"); }
    void ItemOutOfRange(GameObject*) { heard.push_back("out"); }
    static void describe(engine::TypeBuilder<ItemListener>& t) {
        // Pickups reach the player by message name, so these strings must match the names they
        // send.
        t.op("ItemInRange", &ItemListener::ItemInRange).op("ItemOutOfRange", &ItemListener::ItemOutOfRange);
    }
};

}  // namespace

FB_REGISTER_COMPONENT(Target)
FB_REGISTER_COMPONENT(ItemListener)

namespace {

// player and health stay null until MakePlayer runs; tests of props and projectiles do without
// them.
struct Items : game::testing::GameFixture {
    GameObject* player = nullptr;
    HealthSystem* health = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        WriteSettings("\"HitStopAndShake\": false");
        // Loot needs a Rigidbody because tests read its upward speed. The tags are what Tagged
        // counts by.
        WriteAsset("templates/Loot.json", R"({"name": "Loot", "tag": "Loot", "components": [{"type": "Rigidbody"}]})");
        WriteAsset("templates/Pieces.json", R"({"name": "Pieces", "tag": "Pieces"})");
        GameObject* ground = world->CreateAsleep("Ground", nullptr);
        ground->SetLayer("Environment");
        // A box one unit high centred at -0.5 has its top face at y = 0.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 20});
        world->Wake(*ground);
    }

    // A player root with what the items talk to.
    void MakePlayer(Vector3 at = {}) {
        player = world->CreateAsleep("Player", nullptr);
        player->tag = "Player";
        player->SetLayer("Player");
        player->transform().SetPosition(at);
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);  // stays exactly where a test puts it
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        // Half of the height 1.8, which puts the capsule's lower end at the root's position.
        capsule->SetCenter({0, 0.9f, 0});
        player->AddComponent<UnitState>();
        health = player->AddComponent<HealthSystem>();
        player->AddComponent<PlayerCombat>();
        player->AddComponent<ItemListener>();
        world->Wake(*player);
    }

    // Wakes the object before returning, so fields the caller sets on the result arrive after
    // waking but ahead of the first Step. Anything T reads on waking still has its default.
    template <class T>
    T* MakeItem(const char* name, Vector3 at) {
        GameObject* go = world->CreateAsleep(name, nullptr);
        go->transform().SetPosition(at);
        T* c = go->AddComponent<T>();
        world->Wake(*go);
        return c;
    }

    std::vector<GameObject*> Tagged(const char* tag) { return world->FindGameObjectsWithTag(tag); }
};

TEST_F(Items, AWeaponPickupTellsThePlayerWhenItComesInAndGoesOutOfRange) {
    MakePlayer({0, 0, 0});
    auto* pickup = MakeItem<WeaponPickup>("Bat", {0.5f, 0, 0});
    Step(2);
    auto* ears = player->GetComponent<ItemListener>();
    // Two steps, one message: the pickup tells of the change and does not repeat itself while the
    // player stays near.
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"in"}));
    EXPECT_EQ(player->GetComponent<PlayerCombat>()->itemInRange.get(), &pickup->gameObject());
    // Exactly at the range nothing is sent; beyond it the player is told once.
    player->transform().SetPosition({1.5f, 0, 0});
    // The pickup lies at x = 0.5, so the player is now 1.0 away, and 1.1 away after the next move.
    Step(2);
    EXPECT_EQ(ears->heard.size(), 1u);
    player->transform().SetPosition({1.6f, 0, 0});
    Step(2);
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(player->GetComponent<PlayerCombat>()->itemInRange);
}

TEST_F(Items, APickedUpWeaponLivesOnInThePlayerAfterItsPickupIsGone) {
    MakePlayer();
    auto* pickup = MakeItem<WeaponPickup>("Bat", {0.3f, 0, 0});
    pickup->weapon.timesToUse = 4;
    pickup->weapon.damageObject.damage = 6;
    Step(2);
    // No step runs between the two calls and both use the same pointer, so the pickup must not be
    // freed by the first call; it is gone after the step below.
    pickup->OnPickup(player);
    pickup->OnPickup(player);  // a second message finds nothing left to give
    Step(1);
    EXPECT_EQ(world->Find("Bat"), nullptr);
    auto weapon = player->GetComponent<PlayerCombat>()->GetCurrentWeapon();
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->timesToUse, 4);
    EXPECT_EQ(weapon->damageObject.damage, 6);
    // The test never sets an inflictor, so it is the pickup that has to enter the player as the
    // one dealing the blows.
    EXPECT_EQ(weapon->damageObject.inflictor.get(), player);
}

TEST_F(Items, AHealthPickupHealsTheLivingUpToFullAndIsUsedUpEvenAtFullHealth) {
    // With RestoreHP 6 and the default maximum of 20, 10 becomes 16 and 18 + 6 = 24 is cut to 20.
    // A player at 0 is neither healed nor uses up the meal.
    struct Case {
        int hp;
        int after;
        bool consumed;
    } cases[] = {{10, 16, true}, {18, 20, true}, {20, 20, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        // Each row gets a fresh world, or a meal left by one row would be found in the next.
        // Tearing down first keeps the calls paired with the SetUp and TearDown that gtest makes
        // itself.
        TearDown();
        SetUp();
        MakePlayer();
        health->CurrentHp = c.hp;
        auto* meal = MakeItem<HealthPickup>("Meal", {0.5f, 0, 0});
        meal->RestoreHP = 6;
        Step(2);
        EXPECT_EQ(health->CurrentHp, c.after);
        EXPECT_EQ(world->Find("Meal") == nullptr, c.consumed);
    }
}

TEST_F(Items, AHealthPickupReportsAPlayerWithoutHealth) {
    GameObject* p = world->CreateGameObject("Walker");
    // The tag alone makes Walker a player to the pickup, which then finds no HealthSystem and must
    // log that instead of healing.
    p->tag = "Player";
    MakeItem<HealthPickup>("Meal", {0.2f, 0, 0});
    Step(2);
    EXPECT_TRUE(log.Contains("no health system found on GameObject 'Walker'."));
}

TEST_F(Items, APropReleasesByItsChanceAndStaysForMoreWithoutDestroyOnHit) {
    // Chances of 0 and 100 keep the outcome free of luck. In the last row three blows give three
    // pieces of loot and the crate stands.
    struct Case {
        float chance;
        bool destroyOnHit;
        int blows;
        size_t loot;
        bool standing;
    } cases[] = {{100, true, 1, 1, false}, {0, true, 1, 0, false}, {100, false, 3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " " + std::to_string(c.destroyOnHit));
        TearDown();
        SetUp();
        auto* crate = MakeItem<BreakableObject>("Crate", {0, 0.5f, 0});
        crate->spawnItem = engine::Resources::Load<engine::Prefab>("Loot");
        crate->destroyedGO = engine::Resources::Load<engine::Prefab>("Pieces");
        crate->spawnChance = c.chance;
        crate->destroyOnHit = c.destroyOnHit;
        Step(1);
        // MakeItem sets no layer, so this one comes from the BreakableObject itself.
        EXPECT_EQ(crate->gameObject().layer, engine::Layers::NameToLayer("DestroyableObject"));
        DamageObject blow(1);
        for (int i = 0; i < c.blows; ++i) crate->Hit(blow);
        ASSERT_EQ(Tagged("Loot").size(), c.loot);
        if (c.loot) {
            // Read before the next step, while gravity has not yet slowed the throw. The check on
            // c.loot guards the index, since a chance of 0 leaves the vector empty.
            EXPECT_FLOAT_EQ(Tagged("Loot")[0]->GetComponent<engine::Rigidbody>()->velocity().y, 8.0f);
        }
        // Pieces appear for each blow, whatever the chance says and even if the crate stays.
        EXPECT_EQ(Tagged("Pieces").size(), static_cast<size_t>(c.blows));
        Step(1);
        EXPECT_EQ(world->Find("Crate") != nullptr, c.standing);
    }
}

TEST_F(Items, ADyingUnitDropsItsItemOnceThrownUp) {
    auto* drop = MakeItem<SpawnItemOnDestroy>("Unit", {2, 0, 0});
    drop->itemToSpawn = engine::Resources::Load<engine::Prefab>("Loot");
    drop->gameObject().SendMessage("Death");
    drop->gameObject().SendMessage("Death");  // a blow after death sends it again
    Step(2);                                  // through the next fixed step
    auto loot = Tagged("Loot");
    ASSERT_EQ(loot.size(), 1u);
    // The ranges leave room for the rise and the pull of gravity during the steps already taken.
    EXPECT_NEAR(loot[0]->transform().position().y, 1.5f, 0.2f);
    EXPECT_GT(loot[0]->GetComponent<engine::Rigidbody>()->velocity().y, 4.0f);
}

TEST_F(Items, TheTrainingTargetIsPushedAwayFromItsAttackerAndStandsForABlowWithoutOne) {
    auto* dummy = MakeItem<TrainingDummy>("Dummy", {0, 0, 0});
    // The body and animator join after the dummy has woken, so it cannot rely on finding them at
    // that moment.
    auto* body = dummy->gameObject().AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    dummy->gameObject().AddComponent<engine::Animator>();
    Step(1);
    GameObject* attacker = world->CreateGameObject("Attacker");
    attacker->transform().SetPosition({-2, 0, 0});
    DamageObject blow(1, attacker);
    blow.knockBackForce = 3;
    dummy->Hit(blow);
    Step(1);
    // The attacker stands at x = -2 and the dummy at 0, so the push of 3 points along +x.
    EXPECT_FLOAT_EQ(body->velocity().x, 3.0f);
    // Stops the dummy so the next blow is measured alone. A blow without an inflictor gives no
    // direction to push in: the speed stays 0, yet the hit is counted.
    body->SetVelocity(Vector3::zero());
    DamageObject stray(1);
    stray.knockBackForce = 3;
    dummy->Hit(stray);
    Step(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    EXPECT_EQ(dummy->hitsTaken, 2);
}

// ---- projectiles ----

struct Projectiles : Items {
    // The box is two units high and centred at y = 1, the height at which bottles fly, so a bottle
    // passing this x meets it.
    GameObject* Enemy(const char* name, float x, const char* tag = "Enemy") {
        GameObject* go = world->CreateAsleep(name, nullptr);
        go->tag = tag;
        go->SetLayer("Enemy");
        go->transform().SetPosition({x, 1, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 2, 0.5f});
        go->AddComponent<Target>();
        world->Wake(*go);
        return go;
    }
    // Direction and attack are handed over while the bottle sleeps, so both are set when it wakes.
    // A null attack skips LaunchDamage altogether.
    Projectile* Throw(DIRECTION dir, bool destroyOnHit, std::shared_ptr<DamageObject> attack) {
        GameObject* go = world->CreateAsleep("Bottle", nullptr);
        go->SetLayer("Projectile");
        go->transform().SetPosition({0, 1, 0});
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* p = go->AddComponent<Projectile>();
        p->destroyOnHit = destroyOnHit;
        p->LaunchDirection(dir);
        if (attack) p->LaunchDamage(std::move(attack));
        world->Wake(*go);
        return p;
    }
    int HitsOn(GameObject* go) { return go->GetComponent<Target>()->hits; }
};

TEST_F(Projectiles, AThrowStrikesTheEnemiesItPassesAndOnlyThem) {
    // Differs from the enemies in its tag alone, sharing layer, collider and Target, so it shows
    // that the tag decides who is struck.
    GameObject* wall = Enemy("Prop", -1.5f, "Untagged");
    GameObject* first = Enemy("First", -3);
    GameObject* second = Enemy("Second", -5);
    GameObject* behind = Enemy("Behind", 2);
    // Right leads towards -x, so the targets at -3 and -5 lie ahead and the one at 2 behind. With
    // destroyOnHit off the bottle flies on after the first hit.
    Projectile* p = Throw(DIRECTION::Right, false, std::make_shared<DamageObject>(2));
    Step(1);
    EXPECT_EQ(p->gameObject().transform().rotation(), engine::Quaternion::Euler(0, 180, 0));
    Step(50);
    EXPECT_EQ(HitsOn(wall), 0);
    EXPECT_EQ(HitsOn(first), 1);
    EXPECT_EQ(HitsOn(second), 1);
    EXPECT_EQ(HitsOn(behind), 0);
}

TEST_F(Projectiles, DestroyOnHitEndsTheFlightAtTheFirstEnemy) {
    GameObject* first = Enemy("First", 3);
    GameObject* second = Enemy("Second", 5);
    Projectile* p = Throw(DIRECTION::Left, true, std::make_shared<DamageObject>(2));
    // Once the bottle is destroyed p dangles; the Ref can still be asked and then tests false.
    engine::Ref<GameObject> flying = &p->gameObject();
    Step(1);
    EXPECT_EQ(flying->transform().rotation(), engine::Quaternion::identity());
    Step(50);
    EXPECT_EQ(HitsOn(first), 1);
    EXPECT_EQ(HitsOn(second), 0);
    EXPECT_FALSE(flying);
}

TEST_F(Projectiles, AThrowWithoutAnAttackStrikesNothingAndOneWithItKeepsItAfterTheWeaponBroke) {
    GameObject* first = Enemy("First", -3);
    // This bottle carries no attack, so it cannot add to the single hit expected of the second
    // throw.
    Throw(DIRECTION::Right, true, nullptr);
    Step(50);
    EXPECT_EQ(HitsOn(first), 0);

    auto weapon = std::make_shared<Weapon>();
    weapon->damageObject.damage = 5;
    // The pointer aims at the member but shares ownership of the whole Weapon, so the damage stays
    // readable after weapon.reset().
    Projectile* p = Throw(DIRECTION::Right, true, std::shared_ptr<DamageObject>(weapon, &weapon->damageObject));
    weapon.reset();  // the weapon broke and was dropped while the bottle flies
    ASSERT_TRUE(p->Damage());
    EXPECT_EQ(p->Damage()->damage, 5);
    Step(50);
    EXPECT_EQ(HitsOn(first), 1);
}

TEST(ItemTemplates, EveryProjectileRemovesItselfWhenItMisses) {
    engine::ResetClassWideState();
    // Uses the prefabs in the source tree and not the templates the fixture writes.
    engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    engine::World world;
    int projectiles = 0;
    for (const std::string& name : engine::Resources::List<engine::Prefab>()) {
        GameObject* go = engine::Instantiate(world, *engine::Resources::Load<engine::Prefab>(name));
        // Prefabs of other kinds, and those that yield no object, are passed over.
        if (!go || !go->GetComponent<Projectile>()) continue;
        ++projectiles;
        EXPECT_NE(go->GetComponent<TimeToLive>(), nullptr) << name;
    }
    // Without this the test would pass even if no prefab held a Projectile.
    EXPECT_GE(projectiles, 1);
}

}  // namespace
