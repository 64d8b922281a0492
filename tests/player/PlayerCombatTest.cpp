/*
 * Drives a PlayerCombat frame by frame and checks what a press, an impact or an incoming blow does
 * to its state, attack chain, weapon and health. A typical attack test builds the fighter, sends a
 * press through Action, waits, calls CheckForHit by hand where the clip would report the impact,
 * then reads the state and the current attack. The defence tests hand a DamageObject to Hit
 * instead. Waits are chosen against the fixture's numbers: swings of 0.3 to 0.5 s, a combo window
 * of 0.5 s more, steps of 0.02 s. Tests with a table of cases rebuild the world for each case.
 */
#include <gtest/gtest.h>

#include "CombatTestSupport.h"
#include "game/fight/enemies/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "game/fight/unit/HitFeel.h"

using namespace game;
using namespace game::testing;
using engine::Vector3;

namespace game::testing {
// The header only declares the two helper components; registering them in this source file means
// that another test file can include the header without registering them again.
FB_REGISTER_COMPONENT(PunchingBag)
FB_REGISTER_COMPONENT(EnemyStandIn)
}  // namespace game::testing

namespace {

using PlayerAttacks = CombatFixture;

// ---- combos ----

TEST_F(PlayerAttacks, PunchesChainWhileEachStepLandsAndTheLastStepBuffersNothing) {
    MakeFighter();
    PunchingBag* bag = AddBag();
    std::vector<std::string> played;
    Action("Punch");
    for (int step = 0; step < 3; ++step) {
        played.push_back(attackTrigger());
        EXPECT_EQ(state(), UNITSTATE::PUNCH);
        Wait(0.1f);
        combat->CheckForHit();  // the clip's impact frame
        Action("Punch");        // buffered: the next step plays at Ready; on the last step it buffers nothing
        // The wait is worked out while the present step is still current. Punch1 lasts 0.3 s and
        // 0.1 s is gone, so 0.2 s plus one step carries the clock just past Ready, and the next
        // round reads the step that followed.
        Wait(combat->currentAttack()->duration - 0.1f + kStep);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Punch1", "Punch2", "Punch3"}));
    EXPECT_EQ(bag->hits, 3);
    // IDLE here proves that the third press was not kept: had it been buffered, a new punch would
    // be playing by now.
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    EXPECT_EQ(combat->comboHits, 3);
    // The press after the last step, still inside its window, starts the chain again.
    Action("Punch");
    EXPECT_EQ(attackTrigger(), "Punch1");
    EXPECT_EQ(combat->attackIndex(), 0);
}

// No bag is placed, so the first punch strikes nothing in either case. comboContinueOnHit alone
// decides whether the buffered press survives to Ready.
TEST_F(PlayerAttacks, AStepThatStrikesNothingEndsTheChainOnlyWhenTheChainNeedsHits) {
    struct Case {
        bool continueOnHit;
        const char* secondStep;
    } cases[] = {{true, "Punch1"}, {false, "Punch2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.continueOnHit);
        // The framework has already run SetUp before the body, so each case first tears that world
        // down and then builds its own. The TearDown the framework runs at the end matches the
        // last SetUp.
        TearDown();
        SetUp();
        MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) { pc.comboContinueOnHit = c.continueOnHit; });
        Action("Punch");
        Wait(0.1f);
        combat->CheckForHit();  // nothing in the box
        Action("Punch");        // buffered
        // About 0.35 s after the press, so Ready at 0.3 s is past. In the second case Punch2 has
        // just begun and is still the current attack.
        Wait(0.25f);
        if (c.continueOnHit) {
            // The buffered press was dropped and the window closed: the next press starts over.
            EXPECT_EQ(state(), UNITSTATE::IDLE);
            Action("Punch");
        }
        EXPECT_EQ(attackTrigger(), c.secondStep);
    }
}

// Punches and kicks share one chain position: after Punch1 at index 0 a kick takes index 1, which
// is Kick2. With resetComboChainOnChangeCombo the switch to another table starts at index 0,
// Kick1.
TEST_F(PlayerAttacks, AKickInsideThePunchWindowContinuesAtTheNextIndexUnlessTheChainResets) {
    struct Case {
        bool reset;
        const char* kick;
    } cases[] = {{false, "Kick2"}, {true, "Kick1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reset);
        TearDown();
        SetUp();
        MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) { pc.resetComboChainOnChangeCombo = c.reset; });
        AddBag();
        Action("Punch");
        Wait(0.1f);
        combat->CheckForHit();
        Wait(0.25f);  // Ready: back to IDLE, inside the window
        // The kick must come from IDLE with the punch finished; otherwise it would be a press
        // during an attack, which is a different path.
        ASSERT_EQ(state(), UNITSTATE::IDLE);
        Action("Kick");
        EXPECT_EQ(attackTrigger(), c.kick);
        EXPECT_EQ(state(), UNITSTATE::KICK);
    }
}

TEST_F(PlayerAttacks, APressOutsideTheWindowStartsTheChainAgain) {
    MakeFighter();
    AddBag();
    Action("Punch");
    Wait(0.1f);
    combat->CheckForHit();
    // With the 0.1 s before it this makes 0.9 s since the press, while the window closes at 0.3 +
    // 0.5 = 0.8 s. The first punch landed, so only the elapsed time can break the chain.
    Wait(0.2f + 0.5f + 0.1f);  // duration and comboResetTime have passed
    Action("Punch");
    EXPECT_EQ(attackTrigger(), "Punch1");
}

// The ground strike counts colliders, not objects: a body made of two colliders takes the damage
// twice. The jump kick differs and strikes a target once.
TEST_F(PlayerAttacks, AnObjectWithTwoCollidersInTheBoxIsHitTwice) {
    MakeFighter();
    PunchingBag* bag = AddBag();
    auto* second = bag->gameObject().AddComponent<engine::BoxCollider>();
    // The second box is smaller and sits on the same object, so both colliders lie in the attack
    // box and both lead to the one PunchingBag.
    second->SetSize({0.3f, 0.3f, 0.3f});
    Action("Punch");
    combat->CheckForHit();
    EXPECT_EQ(bag->hits, 2);
}

TEST_F(PlayerAttacks, AChainThatReachesAnEntryWithoutATriggerReturnsToIdle) {
    // The configure callback runs after the fixture has filled the tables, so this edit is not
    // overwritten. The landed first punch and the buffered press then lead the chain to the empty
    // entry.
    MakeFighter({0, 0, 0}, [](PlayerCombat& pc) { pc.PunchCombo[1].animTrigger.clear(); });
    AddBag();
    Action("Punch");
    Wait(0.1f);
    combat->CheckForHit();
    Action("Punch");
    Wait(0.25f);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(PlayerAttacks, APunchInTheAirIsTheJumpKickAndStrikesEachTargetOnce) {
    MakeFighter();
    player->transform().SetPosition({0, 3, 0});  // in the air
    body->SetVelocity(Vector3::zero());
    // One step lets the fighter notice that it has left the ground before the press; the velocity
    // is cleared first so that the fall starts from rest.
    Steps(1);
    // Centred at height 2 and 6 units tall, the post spans -1 to 5, so the kick keeps meeting it
    // while the fighter falls from 3. Its near face at x = -0.55 stays clear of the capsule.
    engine::GameObject* post = AddBox("Post", {-0.8f, 2, 0}, {0.5f, 6, 0.5f}, "Enemy");
    auto* bag = post->AddComponent<PunchingBag>();
    Action("Punch");
    EXPECT_EQ(state(), UNITSTATE::JUMPKICK);
    EXPECT_EQ(attackTrigger(), "JumpKick");
    EXPECT_EQ(combat->lastInput(), "Kick");
    // Thirty steps pass, longer than the kick's duration of 0.5 s. Repeated checks against the
    // same post must still add up to a single hit.
    Wait(0.6f);  // the routine checks every frame while the state stays JUMPKICK
    EXPECT_EQ(bag->hits, 1);
    EXPECT_FALSE(combat->IsInvoking("Ready"));  // a jump kick ends at landing, not by the clock
}

TEST_F(PlayerAttacks, RunningAttacksLeaveTheRun) {
    MakeFighter();
    unitState->SetState(UNITSTATE::RUN);
    Action("Kick");
    EXPECT_EQ(state(), UNITSTATE::ATTACK);
    EXPECT_EQ(attackTrigger(), "RunningKick");
}

TEST_F(PlayerAttacks, AnAttackBeforeAnyFacingLeavesTheBodyAsItIs) {
    // Replaces the Right that the fixture has set just before, leaving the zero value of DIRECTION
    // as the facing.
    MakeFighter({0, 0, 0}, [](PlayerCombat& pc) { pc.currentDirection = DIRECTION{}; });
    // A yaw of 30 degrees matches neither way along the X axis, so any turn towards a facing would
    // show up in the exact comparison below.
    const engine::Quaternion before = engine::Quaternion::Euler(0, 30, 0);
    player->transform().SetRotation(before);
    Action("Kick");
    EXPECT_EQ(state(), UNITSTATE::KICK);
    EXPECT_EQ(player->transform().rotation(), before);
}

TEST_F(PlayerAttacks, RootMotionMovesTheRootAlongTheGroundOnly) {
    MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) {
        pc.currentDirection = DIRECTION::Left;
        model->AddComponent<engine::Animator>()->applyRootMotion = true;
    });
    const Vector3 start = position();
    // Plays the part of a clip that has shifted the model inside its parent during the frame.
    model->transform().SetLocalPosition({0.3f, 0.2f, 0.1f});
    Steps(1);
    const Vector3 moved = position() - start;
    EXPECT_NEAR(moved.x, -0.3f, 1e-4f);  // times the negated facing
    EXPECT_NEAR(moved.z, -0.1f, 1e-4f);
    // The sideways and forward offsets are used up once the root has moved; left in place they
    // would be applied again in the next frame. The height of 0.2 stays on the model, so a clip
    // can rise without lifting the root.
    EXPECT_EQ(model->transform().localPosition(), (Vector3{0, 0.2f, 0}));
}

// ---- ground attacks ----

TEST_F(PlayerAttacks, AGroundAttackOnlyReachesTheNearestFacedEnemyLyingWithinReach) {
    // Position and state are all the ground attack needs to choose its target, as these enemies
    // have no collider. Negative x lies in front, because the fighter faces Right, towards world
    // -X.
    struct Enemy {
        float x;
        UNITSTATE state;
    };
    // The nearest faced enemy is picked first and only then asked whether it is down. In the fifth
    // case the one at 0.7 is merely hit, so the downed one at 1.2, though listed first, is not
    // considered and the press is a plain punch.
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;
        UNITSTATE expected;
    } cases[] = {
        {"downed within reach", {{-1.0f, UNITSTATE::KNOCKDOWNGROUNDED}}, UNITSTATE::GROUNDPUNCH},
        {"downed beyond reach", {{-1.6f, UNITSTATE::KNOCKDOWNGROUNDED}}, UNITSTATE::PUNCH},
        {"downed behind", {{1.0f, UNITSTATE::KNOCKDOWNGROUNDED}}, UNITSTATE::PUNCH},
        {"standing within reach", {{-1.0f, UNITSTATE::IDLE}}, UNITSTATE::PUNCH},
        {"a nearer standing one hides it",
         {{-1.2f, UNITSTATE::KNOCKDOWNGROUNDED}, {-0.7f, UNITSTATE::HIT}},
         UNITSTATE::PUNCH},
        {"the nearer one is down",
         {{-1.2f, UNITSTATE::IDLE}, {-0.7f, UNITSTATE::KNOCKDOWNGROUNDED}},
         UNITSTATE::GROUNDPUNCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeFighter();
        for (const Enemy& e : c.enemies) {
            engine::GameObject* go = world->CreateGameObject("Enemy");
            go->transform().SetPosition({e.x, 0, 0});
            go->AddComponent<EnemyStandIn>()->enemyState = e.state;
            EnemyManager::activeEnemies.emplace_back(go);  // as the enemy manager lists them
        }
        Action("Punch");
        EXPECT_EQ(state(), c.expected);
    }
}

// The two enemies that must be skipped are downed and nearer than the standing one. If either
// still counted, the first search would answer true.
TEST_F(PlayerAttacks, TheDownedEnemySearchSkipsEnemiesThatAreGoneOrInactive) {
    MakeFighter();
    auto downed = [&](float x) {
        engine::GameObject* go = world->CreateGameObject("Enemy");
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<EnemyStandIn>()->enemyState = UNITSTATE::KNOCKDOWNGROUNDED;
        return go;
    };
    engine::GameObject* gone = downed(-0.5f);
    engine::GameObject* asleep = downed(-0.6f);
    engine::GameObject* standing = downed(-0.7f);
    standing->GetComponent<EnemyStandIn>()->enemyState = UNITSTATE::IDLE;
    std::vector<engine::Ref<engine::GameObject>> list{gone, asleep, standing};
    world->Destroy(gone);
    asleep->SetActive(false);
    // The step lets the destruction take effect, after which the list's reference to the object
    // reads as empty while its entry remains in the list.
    Steps(1);
    EXPECT_FALSE(list[0]);
    // The standing one is the nearest that still counts.
    EXPECT_FALSE(combat->NearbyEnemyDown(list));
    // With the standing enemy inactive as well, the downed one at distance 1.0 becomes the nearest
    // that counts, although it is last in the list.
    standing->SetActive(false);
    list.emplace_back(downed(-1.0f));
    EXPECT_TRUE(combat->NearbyEnemyDown(list));
}

// ---- weapons ----

std::shared_ptr<Weapon> MakeWeapon(DEGENERATETYPE type, int uses) {
    // The swing lasts 0.3 s, which the weapon tests rely on when they wait 0.32 s for a swing to
    // end. Depending on the type, `uses` counts swings or landed hits.
    auto w = std::make_shared<Weapon>();
    w->degenerateType = type;
    w->timesToUse = uses;
    w->damageObject = Attack("WeaponSwing", 3, 0.3f);
    w->breakSound = "Snap";
    return w;
}

TEST_F(PlayerAttacks, AWeaponThatWearsOutOnUseGoesAfterItsLastSwingAndCannotSwingMeanwhile) {
    WriteAsset("templates/Remains.json", R"({"name": "Remains"})");
    WriteAsset("templates/InHand.json", R"({"name": "InHand"})");
    MakeFighter();
    engine::Transform* hand = &world->CreateGameObject("Hand", &model->transform())->transform();
    // An offset on all three axes makes the later position check meaningful: remains dropped at
    // the fighter's feet or at the model's origin would miss it.
    hand->SetLocalPosition({-0.3f, 1.1f, 0.2f});
    combat->weaponBone = hand;
    auto weapon = MakeWeapon(DEGENERATETYPE::DEGENERATEONUSE, 3);
    weapon->WeaponEndState = engine::Resources::Load<engine::Prefab>("Remains");
    weapon->playerHandPrefab = engine::Resources::Load<engine::Prefab>("InHand");
    combat->equipWeapon(weapon);
    ASSERT_TRUE(weapon->handModel);
    EXPECT_EQ(weapon->handModel->transform().parent(), hand);
    // Taken now because the hand model is gone by the time the remains appear.
    const Vector3 handAt = weapon->handModel->transform().position();

    for (int swing = 1; swing <= 3; ++swing) {
        SCOPED_TRACE(swing);
        Action("Punch");
        EXPECT_EQ(state(), UNITSTATE::USEWEAPON);
        // The use is paid when the swing starts, not when it lands: 3 uses become 2, 1 and 0 right
        // after each press.
        EXPECT_EQ(weapon->timesToUse, 3 - swing);
        // The third swing is left running, so the checks below see the weapon at zero uses but not
        // yet removed.
        if (swing < 3) Wait(0.32f);
    }
    EXPECT_TRUE(combat->weaponBreaking());
    // A clip that reports Ready early leaves a worn-out weapon that must not swing again.
    combat->Ready();
    Action("Punch");
    // The weapon is still in hand, yet the press falls through to the unarmed punch, so the count
    // cannot drop below zero.
    EXPECT_EQ(state(), UNITSTATE::PUNCH);
    Wait(0.4f);
    EXPECT_EQ(combat->GetCurrentWeapon(), nullptr);
    EXPECT_FALSE(weapon->handModel);
    engine::GameObject* remains = world->Find("Remains");
    ASSERT_NE(remains, nullptr);
    EXPECT_LT(Vector3::Distance(remains->transform().position(), handAt), 1e-4f);
}

TEST_F(PlayerAttacks, AWeaponThatWearsOutOnHitsKeepsItsUsesWhileMissing) {
    MakeFighter();
    auto weapon = MakeWeapon(DEGENERATETYPE::DEGENERATEONHIT, 2);
    combat->equipWeapon(weapon);
    // Three full swings are one more than the weapon's two uses, so a count that also fell on
    // misses would have used it up here.
    for (int miss = 0; miss < 3; ++miss) {
        Action("Punch");
        Wait(0.1f);
        combat->CheckForHit();
        Wait(0.22f);
    }
    EXPECT_EQ(weapon->timesToUse, 2);
    EXPECT_EQ(combat->GetCurrentWeapon(), weapon);

    AddBag();
    Action("Punch");
    Wait(0.1f);
    combat->CheckForHit();
    // This type pays in CheckForHit once something is struck, so the count drops from 2 to 1 at
    // the impact.
    EXPECT_EQ(weapon->timesToUse, 1);
    EXPECT_EQ(weapon->damageObject.hitSFX, "Snap");  // the last use sounds like breaking
    Wait(0.22f);
    EXPECT_EQ(combat->GetCurrentWeapon(), weapon);
    Action("Punch");  // starts with one use left: this is its last attack, hit or miss
    EXPECT_TRUE(combat->weaponBreaking());
    Wait(0.32f);
    EXPECT_EQ(combat->GetCurrentWeapon(), nullptr);
}

TEST_F(PlayerAttacks, ARemovalOnlyTakesTheWeaponItWasStartedFor) {
    MakeFighter();
    auto first = MakeWeapon(DEGENERATETYPE::DEGENERATEONUSE, 1);
    combat->equipWeapon(first);
    Action("Punch");
    // The removal of the first weapon must already be under way, or swapping weapons would prove
    // nothing.
    ASSERT_TRUE(combat->weaponBreaking());
    auto second = MakeWeapon(DEGENERATETYPE::DEGENERATEONUSE, 5);
    combat->equipWeapon(second);  // a new weapon before the old one went
    // Longer than the 0.3 s swing after which the first weapon would go. The removal has to
    // compare weapons when it fires, or it would take the second one.
    Wait(0.4f);
    EXPECT_EQ(combat->GetCurrentWeapon(), second);
}

TEST_F(PlayerAttacks, APunchAtAnItemPicksItUpUnlessAWeaponIsCarried) {
    MakeFighter();
    engine::GameObject* item = world->CreateGameObject("Item");
    combat->ItemInRange(item);
    Action("Punch");
    EXPECT_EQ(state(), UNITSTATE::PICKUPITEM);
    Wait(0.32f);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    combat->equipWeapon(MakeWeapon(DEGENERATETYPE::DEGENERATEONUSE, 3));
    // The item is still in range here, so carrying a weapon is what turns the same press from a
    // pickup into a swing.
    Action("Punch");
    EXPECT_EQ(state(), UNITSTATE::USEWEAPON);
    // Leaving some other item does not forget this one.
    engine::GameObject* other = world->CreateGameObject("Other");
    combat->ItemOutOfRange(other);
    EXPECT_EQ(combat->itemInRange.get(), item);
    combat->ItemOutOfRange(item);
    EXPECT_FALSE(combat->itemInRange);
}

// ---- taking hits ----

using PlayerDefence = CombatFixture;

TEST_F(PlayerDefence, HitsInTheAirLandUnlessJumpsAreInvulnerable) {
    struct Case {
        bool invulnerable;
        UNITSTATE state;
        int hpAfter;
    } cases[] = {{false, UNITSTATE::JUMPING, 17},
                 {false, UNITSTATE::JUMPKICK, 17},
                 {true, UNITSTATE::JUMPING, 20},
                 {true, UNITSTATE::JUMPKICK, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.invulnerable) + " " + std::to_string(static_cast<int>(c.state)));
        TearDown();
        SetUp();
        MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) { pc.invulnerableDuringJump = c.invulnerable; });
        // Only the state says jump: the body still stands on the floor. Invulnerability therefore
        // follows the unit state, not the height. The fighter starts with 20 health, so a blow of
        // 3 that lands leaves 17.
        unitState->SetState(c.state);
        DamageObject blow(3, Attacker(-2));
        combat->Hit(blow);
        EXPECT_EQ(health->CurrentHp, c.hpAfter);
    }
}

// A blow without an inflictor has no side to come from and is treated like one from behind: it
// lands unless blockAttacksFromBehind is set. DefenceOverride beats the block even from the front.
TEST_F(PlayerDefence, BlockingStopsBlowsFromTheFrontOnly) {
    struct Case {
        const char* what;
        float attackerX;  // the fighter faces Right, towards -X
        bool fromBehindToo, override, noInflictor;
        bool blocked;
    } cases[] = {
        {"front", -1, false, false, false, true},
        {"behind", 1, false, false, false, false},
        {"behind, blocking all round", 1, true, false, false, true},
        {"front, unblockable", -1, false, true, false, false},
        {"no attacker", 0, false, false, true, false},
        {"no attacker, blocking all round", 0, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) { pc.blockAttacksFromBehind = c.fromBehindToo; });
        InputManager::defendKeyDown = true;
        // The key is only held input; the fighter reads it in its own frame, so a step must pass
        // before it is in DEFEND.
        Steps(1);
        ASSERT_EQ(state(), UNITSTATE::DEFEND);
        DamageObject blow(3, c.noInflictor ? nullptr : Attacker(c.attackerX));
        blow.DefenceOverride = c.override;
        combat->Hit(blow);
        EXPECT_EQ(health->CurrentHp, c.blocked ? 20 : 17);
        EXPECT_EQ(state(), c.blocked ? UNITSTATE::DEFEND : UNITSTATE::HIT);
    }
}

TEST_F(PlayerDefence, TheThirdQuickHitKnocksDownAndAQuietSpellResetsTheCount) {
    struct Case {
        // At 0.5 s apart the blows are far enough from each other to all count, and the third
        // knocks down. At 2.1 s the count starts over before each blow. Both cases lose 3 health,
        // which shows that no blow was dropped.
        float gap;
        bool knockedDown;
    } cases[] = {{0.5f, true}, {2.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        TearDown();
        SetUp();
        MakeFighter();
        engine::GameObject* enemy = Attacker(-1);
        for (int i = 0; i < 3; ++i) {
            Wait(c.gap);
            DamageObject blow(1, enemy);
            combat->Hit(blow);
        }
        EXPECT_EQ(state(), c.knockedDown ? UNITSTATE::KNOCKDOWN : UNITSTATE::HIT);
        EXPECT_EQ(health->CurrentHp, 17);
    }
}

// Each refusal is tested by itself. The waits of 0.5 s put the later blows beyond hitThreshold, so
// only the state, and after that only death, can be the reason they do nothing.
TEST_F(PlayerDefence, HitsAreDroppedTooSoonAfterAnotherOutsideTheHittableStatesAndWhenDead) {
    MakeFighter();
    engine::GameObject* enemy = Attacker(-1);
    DamageObject blow(2, enemy);
    combat->Hit(blow);
    Wait(0.1f);
    combat->Hit(blow);  // within hitThreshold
    EXPECT_EQ(health->CurrentHp, 18);
    Wait(0.5f);
    unitState->SetState(UNITSTATE::PICKUPITEM);
    combat->Hit(blow);
    EXPECT_EQ(health->CurrentHp, 18);
    unitState->SetState(UNITSTATE::IDLE);
    // Called directly with 18 health left, so the refusal rests on being dead and not on an empty
    // health bar.
    combat->Death();
    Wait(0.5f);
    combat->Hit(blow);
    EXPECT_EQ(health->CurrentHp, 18);
}

TEST_F(PlayerDefence, AHitPushesAwayFromTheAttackerAtAFixedSpeed) {
    // The force is set to 9 while the speed expected below is 1.5, so a push that simply used this
    // value as its speed would fail.
    MakeFighter({0, 0, 0}, [](PlayerCombat& pc) { pc.hitKnockBackForce = 9; });
    DamageObject blow(1, Attacker(-1));  // in front: the fighter faces Right, towards -X
    combat->Hit(blow);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 1.5f, 1e-4f);
}

TEST_F(PlayerDefence, AnyHitInTheAirKnocksDown) {
    MakeFighter();
    player->transform().SetPosition({0, 3, 0});
    // A first, light blow without the knockDown flag, so being off the ground is the only cause of
    // the knockdown. No step runs in between: Hit has to see the height at once.
    DamageObject blow(1, Attacker(-1));
    combat->Hit(blow);
    EXPECT_EQ(state(), UNITSTATE::KNOCKDOWN);
}

TEST_F(PlayerDefence, AKnockdownEndsStandingUpAfterTheStandUpTime) {
    MakeFighter({0, 0, 0}, [](PlayerCombat& pc) { pc.KnockdownTimeout = 0.3f; });
    DamageObject blow(2, Attacker(-1));
    blow.knockDown = true;
    combat->Hit(blow);
    EXPECT_EQ(state(), UNITSTATE::KNOCKDOWN);
    // Counts game time to bound the loop, so that a knockdown that never ends fails the assertion
    // below instead of hanging the run.
    float t = 0;
    while (state() == UNITSTATE::KNOCKDOWN && t < 6) Steps(1), t += kStep;
    ASSERT_EQ(state(), UNITSTATE::STANDUP);
    EXPECT_GT(position().x, 0.5f);  // thrown away from the attacker at -X
    EXPECT_NEAR(position().y, 0, 0.05f);
    const float standUpAt = world->time.time;
    while (state() == UNITSTATE::STANDUP) Steps(1);
    // Time is read once per 0.02 s step, so the measured span may be off by a step; 0.03 allows
    // for that.
    EXPECT_NEAR(world->time.time - standUpAt, combat->KnockdownStandUpTime, 0.03f);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

// Without any force the body never rises, so a knockdown that waited to become airborne before
// landing would last forever.
TEST_F(PlayerDefence, AKnockdownThatCannotLeaveTheGroundStillEnds) {
    MakeFighter({0, 0, 0}, [](PlayerCombat& pc) {
        pc.KnockdownUpForce = 0;
        pc.KnockbackForce = 0;
    });
    DamageObject blow(2, Attacker(-1));
    blow.knockDown = true;
    combat->Hit(blow);
    float t = 0;
    while (state() != UNITSTATE::IDLE && t < 10) Steps(1), t += kStep;
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    // The loop gives up at 10 s; the tighter bound of 6 s demands that the knockdown ends by
    // itself well before that.
    EXPECT_LT(t, 6.0f);
}

TEST_F(PlayerDefence, AHitDuringAnAttackCancelsItsReadyAndABufferedStepStillPlaysAfterRecovery) {
    MakeFighter();
    AddBag();
    Action("Punch");
    Wait(0.1f);
    combat->CheckForHit();
    Action("Punch");  // buffered after a step that landed
    DamageObject blow(1, Attacker(-1));
    combat->Hit(blow);
    EXPECT_EQ(state(), UNITSTATE::HIT);
    // The punch began 0.1 s before the blow, so its Ready was due 0.2 s after it. Still being in
    // HIT now shows that the pending call did not cut the reaction short.
    Wait(0.25f);  // past the attack's own Ready time: cancelled
    EXPECT_EQ(state(), UNITSTATE::HIT);
    // Makes about 0.45 s since the blow. Recovery ends within this stretch and plays the buffered
    // press, which goes on to Punch2 because the first punch had landed.
    Wait(0.2f);  // hit recovery
    EXPECT_EQ(state(), UNITSTATE::PUNCH);
    EXPECT_EQ(attackTrigger(), "Punch2");
}

TEST_F(PlayerDefence, TheKillingBlowPlaysNoReactionAndStartsNoKnockdown) {
    MakeFighter();
    // The blow of 5 exceeds the 2 health left, and health must stop at 0 instead of going to -3.
    health->CurrentHp = 2;
    DamageObject blow(5, Attacker(-1));
    blow.knockDown = true;
    combat->Hit(blow);
    EXPECT_EQ(health->CurrentHp, 0);
    EXPECT_TRUE(combat->dead());
    // Death is settled inside Hit before any reaction is chosen, so the knockDown flag has no
    // effect and the state stays what it was.
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    Action("Punch");
    InputManager::defendKeyDown = true;
    Steps(1);
    EXPECT_EQ(state(), UNITSTATE::IDLE);  // the dead neither fight nor block
}

// ---- feel ----

// Frames short enough to tell the freezes apart.
constexpr float kFine = 0.005f;

TEST_F(PlayerAttacks, ALandedBlowFreezesTheSceneByItsWeightABlockedOneBrieflyAnIgnoredOneNot) {
    struct Case {
        bool feel;
        int damage;
        HitOutcome outcome;
        float frozen;  // seconds of real time without game time
        // Only a landed blow counts, with the feel on or off; blocked and ignored ones leave the
        // combo count at 0.
        int counted;   // blows in the combo count
    } cases[] = {
        {true, 1, HitOutcome::Landed, 0.045f, 1},  {true, 4, HitOutcome::Landed, 0.095f, 1},
        {false, 4, HitOutcome::Landed, 0, 1},      {true, 4, HitOutcome::Blocked, 0.025f, 0},
        {false, 4, HitOutcome::Blocked, 0, 0},     {true, 4, HitOutcome::Ignored, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.feel) + " " + std::to_string(c.damage) + " " +
                     std::to_string(static_cast<int>(c.outcome)));
        TearDown();
        SetUp();
        // SetUp has just written settings with the feel off, so each case writes its own
        // afterwards and before the fighter is made.
        WriteSettings(c.feel ? "" : "\"HitStopAndShake\": false");
        MakeFighter({0, 0, 0}, [&](PlayerCombat& pc) { pc.PunchCombo[0].damage = c.damage; });
        world->CreateGameObject("Camera")->AddComponent<HitStop>();
        AddBag()->outcome = c.outcome;
        Action("Punch");
        // Read before the impact, so the whole freeze falls inside the measured span.
        const float start = world->time.time;
        combat->CheckForHit();
        EXPECT_EQ(combat->comboHits, c.counted);
        Step(40, kFine);
        // Forty frames of 0.005 s are 0.2 s of real time. If game time advanced by 0.155 s, the
        // freeze took 0.045 s. The tolerance of 0.006 s is well below the 0.02 s between the
        // closest two nonzero freezes.
        const float lost = 40 * kFine - (world->time.time - start);
        EXPECT_NEAR(lost, c.frozen, kFine + 1e-3f) << "game time lost to the freeze";
        // The longest freeze, 0.095 s, fits into the 0.2 s, so by now time must run at full speed
        // again.
        EXPECT_EQ(world->time.timeScale, 1.0f);
    }
}

TEST_F(PlayerDefence, ABlockedBlowCatchesTheSceneMoreBrieflyThanALandedOne) {
    // Uses the same durations as the player's own blows in the test above: 0.025 s when blocked
    // and 0.045 s for a landed blow of damage 1.
    struct Case {
        bool defend;
        float frozen;
    } cases[] = {{true, 0.025f}, {false, 0.045f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defend);
        TearDown();
        SetUp();
        WriteSettings("");
        MakeFighter();
        world->CreateGameObject("Camera")->AddComponent<HitStop>();
        InputManager::defendKeyDown = c.defend;
        // Lets the fighter raise its guard in the defending case; the measurement starts only
        // after this step.
        Steps(1);
        DamageObject blow(1, Attacker(-1));
        const float start = world->time.time;
        Strike(*world, *combat, blow);  // the striker's side of the feel, as an enemy's blow has it
        EXPECT_EQ(health->CurrentHp, c.defend ? 20 : 19);
        Step(40, kFine);
        const float lost = 40 * kFine - (world->time.time - start);
        EXPECT_NEAR(lost, c.frozen, kFine + 1e-3f) << "game time lost to the freeze";
        EXPECT_EQ(world->time.timeScale, 1.0f);
    }
}

}  // namespace
