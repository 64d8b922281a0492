#include <gtest/gtest.h>

#include <cmath>

#include "../anim/AnimTestSupport.h"
#include "PlayerTestSupport.h"
#include "game/base/AudioPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kGravityStep = 9.81f * 0.02f;

struct Movement : game::testing::PlayerFixture {
    // On the ground, settled, facing nothing yet.
    void Standing() {
        AddGround();
        MakePlayer();
        Settle();
    }
    // High above everything (no ground at all), started, with the given velocity for the next
    // step.
    void Airborne(Vector3 velocity) {
        MakePlayer({0, 20, 0});
        Steps(1);
        probe->seen.clear();
        body->SetVelocity(velocity);
    }
    // The forward of the root in the XZ plane, as an angle from +Z towards +X (radians).
    float Heading() const {
        Vector3 f = player->transform().forward();
        return std::atan2(f.x, f.z);
    }
};

}  // namespace

TEST_F(Movement, StartNamesEveryMissingPieceInOrder) {
    GameObject* lonely = world->CreateGameObject("Lonely");
    lonely->AddComponent<PlayerMovement>();
    Step();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "No animator found inside Lonely",
                               "No Rigidbody component found on Lonely",
                               "No UnitState component found on Lonely",
                               "No Capsule Collider found on Lonely",
                           }));
    // It carries on without them.
    Direction(1, 0);
    Action("Jump");
    Step(5);
}

TEST_F(Movement, FindsItsPiecesOnTheRootAndTheModel) {
    Standing();
    EXPECT_EQ(movement->animator.get(), bridge);
    EXPECT_EQ(movement->rb.get(), body);
    EXPECT_EQ(movement->playerState.get(), unitState);
    EXPECT_EQ(movement->capsule.get(), player->GetComponent<CapsuleCollider>());
    EXPECT_TRUE(movement->IsGrounded());
    EXPECT_EQ(movement->currentDirection, DIRECTION{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Movement, GroundSpeedsFollowTheAxisConvention) {
    struct Case {
        Vector2 input;
        bool run;
        float vx, vz;
    } cases[] = {
        {{1, 0}, false, -3, 0},      // screen right is world -X
        {{-1, 0}, false, 3, 0},      // screen left is world +X
        {{0, 1}, false, 0, -1.5f},   // screen up (into the level) is world -Z
        {{0.6f, -0.8f}, false, -1.8f, 1.2f},
        {{1, 0}, true, -6, 0},       // running
        {{0, 1}, true, 0, -1.5f},    // depth speed is the same when running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << "," << c.input.y << (c.run ? " run" : ""));
        world = std::make_unique<World>();
        Standing();
        Direction(c.input.x, c.input.y);
        if (c.run) Action("Run");
        const float vyBefore = body->velocity().y;
        Steps(1);
        EXPECT_FLOAT_EQ(probe->last().x, c.vx);
        EXPECT_FLOAT_EQ(probe->last().z, c.vz);
        // The ground movement adds one step of gravity to the vertical speed it found.
        EXPECT_NEAR(probe->last().y, vyBefore - kGravityStep, 1e-4f);
        EXPECT_EQ(state(), c.run ? UNITSTATE::RUN : UNITSTATE::IDLE);
    }
}

TEST_F(Movement, WalkingCarriesTheBodyAlongTheStage) {
    Standing();
    const Vector3 start = position();
    Direction(1, 0);
    Steps(50);  // one second
    EXPECT_NEAR(position().x - start.x, -3.0f, 0.15f);
    EXPECT_NEAR(position().z - start.z, 0.0f, 0.01f);
    EXPECT_NEAR(position().y, 0.0f, 0.05f);
    // Letting go stops the body and leaves the unit standing.
    Direction(0, 0);
    Steps(1);
    EXPECT_EQ(probe->last().x, 0);
    EXPECT_EQ(probe->last().z, 0);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(Movement, RunStartsOnADoubleTapOrTheRunAction) {
    struct Case {
        const char* what;
        Vector2 dir;
        bool doubleTap;
        const char* action;
        BUTTONSTATE button;
        bool runs;
    } cases[] = {
        {"double tap sideways", {1, 0}, true, nullptr, BUTTONSTATE::PRESS, true},
        {"double tap in depth only", {0, 1}, true, nullptr, BUTTONSTATE::PRESS, false},
        {"plain direction", {1, 0}, false, nullptr, BUTTONSTATE::PRESS, false},
        {"Run pressed", {1, 0}, false, "Run", BUTTONSTATE::PRESS, true},
        {"Run released", {1, 0}, false, "Run", BUTTONSTATE::RELEASE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        Standing();
        Direction(c.dir.x, c.dir.y, c.doubleTap);
        if (c.action) Action(c.action, c.button);
        EXPECT_EQ(state() == UNITSTATE::RUN, c.runs);
    }
}

TEST_F(Movement, TheRunButtonRunsWhileItIsHeld) {
    Standing();
    // Held before moving: standing still ends the run, moving again starts it again.
    Action("Run", BUTTONSTATE::PRESS);
    Steps(2);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    Direction(1, 0);
    Steps(2);
    EXPECT_EQ(state(), UNITSTATE::RUN);
    EXPECT_FLOAT_EQ(probe->last().x, -6);
    // Let go while moving: walking.
    Action("Run", BUTTONSTATE::RELEASE);
    Steps(2);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    EXPECT_FLOAT_EQ(probe->last().x, -3);
    // A double tap still runs without the button, until the body stops.
    Direction(1, 0, true);
    Steps(2);
    EXPECT_EQ(state(), UNITSTATE::RUN);
    Direction(0, 0);
    Steps(1);
    Direction(1, 0);
    Steps(2);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(Movement, ADoubleTapInTheAirDoesNotRun) {
    Airborne({0, 0, 0});
    Direction(1, 0, true);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(Movement, RunLastsUntilTheInputStops) {
    Standing();
    Direction(1, 0, true);
    Steps(10);
    EXPECT_EQ(state(), UNITSTATE::RUN);
    EXPECT_FLOAT_EQ(probe->last().x, -6);
    Direction(0, 0);
    Steps(1);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(Movement, JumpRequestsFollowTheJumpRules) {
    struct Case {
        const char* what;
        bool grounded;
        UNITSTATE state;
        BUTTONSTATE button;
        bool takesOff;
    } cases[] = {
        {"standing", true, UNITSTATE::IDLE, BUTTONSTATE::PRESS, true},
        {"running", true, UNITSTATE::RUN, BUTTONSTATE::PRESS, true},
        {"landing recovery on the ground", true, UNITSTATE::LAND, BUTTONSTATE::PRESS, true},
        {"already jumping", true, UNITSTATE::JUMPING, BUTTONSTATE::PRESS, false},
        {"in the air", false, UNITSTATE::IDLE, BUTTONSTATE::PRESS, false},
        {"button released", true, UNITSTATE::IDLE, BUTTONSTATE::RELEASE, false},
        {"attacking", true, UNITSTATE::PUNCH, BUTTONSTATE::PRESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        if (c.grounded)
            Standing();
        else
            Airborne({0, 0, 0});
        unitState->SetState(c.state);
        Action("Jump", c.button);
        Steps(1);
        EXPECT_EQ(movement->jumpInProgress, c.takesOff);
        if (c.takesOff) {
            EXPECT_EQ(state(), UNITSTATE::JUMPING);
            EXPECT_EQ(probe->last(), (Vector3{0, 8, 0}));
        }
    }
}

TEST_F(Movement, TakeOffDropsTheGroundSpeedAndAirControlBuildsItUp) {
    Standing();
    Direction(1, 0, true);
    Steps(5);
    ASSERT_FLOAT_EQ(probe->last().x, -6);
    Action("Jump");
    Steps(1);
    EXPECT_EQ(probe->last(), (Vector3{0, 8, 0}));
    Steps(1);
    // Full air control towards screen right: 3 x 3 x 0.02 per step.
    EXPECT_NEAR(probe->last().x, -0.18f, 1e-5f);
    Steps(30);
    EXPECT_FLOAT_EQ(probe->last().x, -3);  // bounded by AirMaxSpeed
}

TEST_F(Movement, AJumpLandsWithARecoveryAndTheLandingSounds) {
    Standing();
    SilentAudioPlayer();
    movement->jumpLandVoice = "Land";
    Action("Jump");
    Steps(1);
    ASSERT_TRUE(movement->jumpInProgress);
    // 8 up under 9.81 down (plus the extra fall speed) comes back in well under 2 s.
    int steps = 0;
    while (movement->jumpInProgress && steps < 100) {
        Steps(1);
        ++steps;
    }
    ASSERT_FALSE(movement->jumpInProgress);
    EXPECT_GT(steps, 40);
    EXPECT_EQ(state(), UNITSTATE::LAND);
    EXPECT_EQ(probe->last(), Vector3::zero());
    EXPECT_NEAR(movement->landTime, world->time.fixedTime, 0.021f);
    EXPECT_EQ(log.Count("no sfx found with name: FootStep"), 1);
    EXPECT_EQ(log.Count("no sfx found with name: Land"), 1);

    // The recovery ends once more than landRecoveryTime has passed since touching down.
    Steps(4);
    EXPECT_EQ(state(), UNITSTATE::LAND);
    Steps(3);
    EXPECT_EQ(state(), UNITSTATE::IDLE);
}

TEST_F(Movement, DuringTheLandingRecoveryTheBodyStaysPut) {
    Standing();
    unitState->SetState(UNITSTATE::LAND);
    movement->landTime = world->time.time;
    movement->landRecoveryTime = 1.0f;
    Direction(1, 0);
    Steps(10);
    EXPECT_EQ(state(), UNITSTATE::LAND);
    for (const Vector3& v : probe->seen) EXPECT_NEAR(v.x, 0, 1e-4f);
}

TEST_F(Movement, AWallAheadStopsTheBodyOnTheGround) {
    AddGround();
    // Its face 0.15 in front of the capsule: inside the 0.2 look-ahead.
    AddBox("Wall", {-1.05f, 1, 0}, {1, 2, 4});
    MakePlayer();
    Settle();
    Direction(1, 1, true);  // into the wall and into the depth, running
    ASSERT_EQ(state(), UNITSTATE::RUN);
    Steps(1);
    EXPECT_EQ(probe->last().x, 0);
    EXPECT_EQ(probe->last().z, 0);  // the depth motion stops too
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    // Away from the wall the body moves again.
    Direction(-1, 0);
    Steps(1);
    EXPECT_FLOAT_EQ(probe->last().x, 3);
}

TEST_F(Movement, AWallAheadInTheAirLeavesTheVelocityAsItWas) {
    Airborne({-1, -2, 0.5f});
    AddBox("Wall", {-1.0f, 20.5f, 0}, {1, 3, 4});
    Direction(1, 0);
    Steps(1);
    EXPECT_EQ(probe->last(), (Vector3{-1, -2, 0.5f}));

    // The same fall without the wall is steered, pushed down and loses its depth speed.
    world = std::make_unique<World>();
    Airborne({-1, -2, 0.5f});
    Direction(1, 0);
    Steps(1);
    EXPECT_NEAR(probe->last().x, -1.18f, 1e-5f);
    EXPECT_NEAR(probe->last().y, -2.3f, 1e-5f);
    EXPECT_EQ(probe->last().z, 0);
}

TEST_F(Movement, AirControlNeedsMoreThanHalfASidewaysInput) {
    struct Case {
        float x;
        float dvx;
    } cases[] = {
        {0.3f, 0}, {0.5f, 0}, {-0.5f, 0}, {0.51f, -0.18f}, {1.0f, -0.18f}, {-0.8f, 0.18f}, {-1.0f, 0.18f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        world = std::make_unique<World>();
        Airborne({1, 2, 0});  // rising: no extra fall speed
        Direction(c.x, 0);
        Steps(1);
        EXPECT_NEAR(probe->last().x, 1 + c.dvx, 1e-5f);
        EXPECT_NEAR(probe->last().y, 2, 1e-5f);
    }
}

TEST_F(Movement, AirSpeedIsBoundedBothWays) {
    for (float start : {2.95f, -2.95f}) {
        world = std::make_unique<World>();
        Airborne({start, 1, 0});
        Direction(start > 0 ? -1.0f : 1.0f, 0);  // steering along the motion
        Steps(1);
        EXPECT_FLOAT_EQ(probe->last().x, start > 0 ? 3.0f : -3.0f);
    }
}

TEST_F(Movement, FallingAddsExtraDownwardSpeedEveryStep) {
    Airborne({0, -1, 0});
    Steps(1);
    EXPECT_NEAR(probe->last().y, -1.3f, 1e-5f);
    Steps(3);
    // Between two steps: one step of gravity from the simulation and 0.3 from the movement.
    const auto& seen = probe->seen;
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i].y - seen[i - 1].y, -(0.3f + kGravityStep), 1e-4f);

    // Rising, only gravity slows the body.
    world = std::make_unique<World>();
    Airborne({0, 3, 0});
    Steps(3);
    EXPECT_NEAR(probe->seen[1].y - probe->seen[0].y, -kGravityStep, 1e-4f);
}

TEST_F(Movement, DepthInputMovesTheBodyInTheAirOnlyWhenAllowed) {
    for (bool allowed : {false, true}) {
        world = std::make_unique<World>();
        Airborne({0, 1, 0});
        movement->AllowDepthJumping = allowed;
        Direction(0, 1);
        Steps(1);
        EXPECT_FLOAT_EQ(probe->last().z, allowed ? -1.5f : 0.0f);
    }
}

TEST_F(Movement, TheBodyFacesTheWayItMoves) {
    Standing();
    EXPECT_EQ(movement->currentDirection, DIRECTION{});  // nothing before the first event
    // A thumb that lands off-centre and holds still: one event, and the body faces its way.
    Direction(0.6f, 0.8f);
    EXPECT_EQ(movement->currentDirection, DIRECTION::Right);
    EXPECT_EQ(bridge->currentDirection, DIRECTION::Right);
    Steps(1);
    EXPECT_FLOAT_EQ(probe->last().x, -0.6f * 3);
    // Reversing turns the facing with the same event that moves the body back.
    Direction(-1, 0);
    EXPECT_EQ(movement->currentDirection, DIRECTION::Left);
    EXPECT_EQ(bridge->currentDirection, DIRECTION::Left);
    Steps(1);
    EXPECT_FLOAT_EQ(probe->last().x, 3);
    // Depth only, or letting go, keeps the facing.
    Direction(0, 1);
    Direction(0, 0);
    EXPECT_EQ(movement->currentDirection, DIRECTION::Left);
}

TEST_F(Movement, TheRootTurnsTowardsItsFacingAtTheGroundOrJumpRate) {
    Standing();
    EXPECT_NEAR(Heading(), 0, 1e-5f);  // facing Right looks along +Z already
    movement->SetDirection(DIRECTION::Left);
    Steps(1);
    // 15 rad/s for one step, about world up.
    EXPECT_NEAR(std::fabs(Heading()), 0.3f, 1e-4f);
    EXPECT_NEAR(player->transform().forward().y, 0, 1e-5f);
    Steps(20);
    EXPECT_NEAR(std::fabs(Heading()), engine::Mathf::PI, 1e-4f);  // world -Z

    // In a jump it turns at 30 rad/s.
    movement->SetDirection(DIRECTION::Right);
    Action("Jump");
    Steps(1);  // take-off: no turn in that step
    const float before = std::fabs(Heading());
    Steps(1);
    EXPECT_NEAR(before - std::fabs(Heading()), 0.6f, 1e-3f);
}

TEST_F(Movement, DefendingOnlyTurnsTheBody) {
    Airborne({-1, -2, 0.5f});
    unitState->SetState(UNITSTATE::DEFEND);
    movement->SetDirection(DIRECTION::Left);
    Direction(-1, 0);
    Steps(1);
    EXPECT_EQ(probe->last(), (Vector3{-1, -2, 0.5f}));
    EXPECT_NEAR(std::fabs(Heading()), 0.3f, 1e-4f);
}

TEST_F(Movement, ADirectionGivenOutOfControlIsNotActedOnUntilTheBodyCanMoveAgain) {
    // Direction events come only on a change (the on-screen joystick): what is held when the
    // body gets control back must take effect without a new event.
    struct Case {
        const char* what;
        UNITSTATE outOfControl;
        std::vector<Vector2> during;  // direction events while out of control
        float afterX;                 // ground velocity once back in control
        DIRECTION facing;
    } cases[] = {
        {"held through a knockdown", UNITSTATE::KNOCKDOWN, {}, -3, DIRECTION::Right},
        {"pressed while lying", UNITSTATE::KNOCKDOWNGROUNDED, {{0, 0}, {-1, 0}}, 3, DIRECTION::Left},
        {"let go while standing up", UNITSTATE::STANDUP, {{0, 0}}, 0, DIRECTION::Left},
        {"reversed during a punch", UNITSTATE::PUNCH, {{-1, 0}}, 3, DIRECTION::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Standing();
        Direction(1, 0);
        Steps(1);
        unitState->SetState(c.outOfControl);
        movement->SetDirection(DIRECTION::Left);  // as a knockdown turns the body to the attacker
        body->SetVelocity({0.25f, 0, 0});
        for (Vector2 d : c.during) Direction(d.x, d.y);
        Steps(1);
        // Nothing at all is written while out of control, and the facing is left alone.
        EXPECT_NEAR(probe->last().x, 0.25f, 0.05f);
        EXPECT_EQ(movement->currentDirection, DIRECTION::Left);
        unitState->SetState(UNITSTATE::IDLE);
        Steps(2);
        EXPECT_FLOAT_EQ(probe->last().x, c.afterX);
        EXPECT_EQ(movement->currentDirection, c.facing);
        TearDown();
    }
    SetUp();
}

TEST_F(Movement, NothingMovesTheBodyAfterDeath) {
    AddGround();
    MakePlayer();
    auto* health = player->AddComponent<HealthSystem>();
    Settle();
    Direction(1, 0);
    Steps(2);
    health->SubstractHealth(100);
    EXPECT_EQ(body->velocity(), Vector3::zero());
    const size_t seenAtDeath = probe->seen.size();

    Direction(-1, 0, true);
    Action("Jump");
    Action("Run");
    body->SetVelocity({0, 0, 0.5f});
    Steps(1);
    EXPECT_EQ(probe->seen[seenAtDeath], (Vector3{0, 0, 0.5f}));  // not written
    EXPECT_EQ(movement->inputDirection, (Vector2{1, 0}));
    EXPECT_EQ(state(), UNITSTATE::IDLE);
    EXPECT_FALSE(movement->jumpInProgress);
    // Still dead after a second "Death" (health at 0 sends it again) and more steps.
    health->SubstractHealth(1);
    Steps(30);
    EXPECT_FALSE(movement->jumpInProgress);
}

TEST_F(Movement, ItListensOnlyWhileEnabled) {
    Standing();
    movement->SetEnabled(false);
    Direction(1, 0);
    EXPECT_EQ(movement->inputDirection, Vector2::zero());
    movement->SetEnabled(true);
    Direction(1, 0);
    EXPECT_EQ(movement->inputDirection, (Vector2{1, 0}));
    // A destroyed player leaves the class-wide events without its handlers.
    world->Destroy(player);
    Step();
    EXPECT_TRUE(InputManager::onDirectionInputEvent.empty());
    EXPECT_TRUE(InputManager::onInputEvent.empty());
}

TEST_F(Movement, CancelJumpEndsTheJumpWithoutALanding) {
    Standing();
    Action("Jump");
    Steps(3);
    ASSERT_TRUE(movement->jumpInProgress);
    movement->CancelJump();
    EXPECT_FALSE(movement->jumpInProgress);
    Steps(60);
    EXPECT_NE(state(), UNITSTATE::LAND);  // the landing step never ran
}

TEST_F(Movement, AnimatorParametersFollowTheMovement) {
    animtest::ClipSet clips;
    clips.Events("still", 1, {}, true);
    AddGround();
    MakePlayer();
    auto* animator = model->AddComponent<Animator>();
    animator->controller = animtest::Controller(R"({"parameters": {"isGrounded": "bool", "Falling": "bool",
        "Run": "bool", "MovementSpeed": "float", "JumpInProgress": "bool", "JumpUp": "trigger",
        "JumpKickActive": "bool"}, "states": {"Idle": {"clip": "still"}}})",
                                                clips);
    bridge->animator = animator;
    Settle();
    EXPECT_TRUE(animator->GetBool("isGrounded"));
    Direction(0.6f, 0.8f, true);
    Steps(1);
    EXPECT_TRUE(animator->GetBool("Run"));
    EXPECT_NEAR(animator->GetFloat("MovementSpeed"), probe->last().magnitude(), 1e-5f);
    Action("Jump");
    Steps(1);
    EXPECT_TRUE(animator->GetBool("JumpInProgress"));
    EXPECT_FALSE(animator->GetBool("Run"));
    Steps(5);
    EXPECT_FALSE(animator->GetBool("isGrounded"));
    EXPECT_FALSE(animator->GetBool("Falling"));  // still rising
    Steps(40);
    EXPECT_TRUE(animator->GetBool("Falling"));
    animator->SetBool("JumpKickActive", true);
    for (int i = 0; i < 100 && movement->jumpInProgress; ++i) Steps(1);
    EXPECT_FALSE(animator->GetBool("JumpInProgress"));
    EXPECT_FALSE(animator->GetBool("JumpKickActive"));
    EXPECT_FALSE(animator->GetBool("Falling"));
    EXPECT_EQ(animator->GetFloat("MovementSpeed"), 0);
}
