/*
 * Runs five contestants through a level whose clock counts down, and checks when each walks,
 * stands, falls or survives. Runners writes the level as JSON, BuildLevel loads it, and the tests
 * then set the redgreen preference and the clock and step the world frame by frame. Results are
 * read from the contestants, their animators, the stored preferences, the count of shots played
 * and one static flag per contestant class.
 */
#include <gtest/gtest.h>

#include "RedLightFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/PlayerMove.h"

using namespace engine;
using namespace game;

namespace {

struct Contestants : game::testing::RedLightFixture {
    // Five contestants on a line, each walking towards its own far target.
    std::string Runners(float targetZ = -500, bool animated = true) {
        // Returns a list of objects without outer brackets. Runner n starts at x = 2n, z = 0 with
        // its target straight ahead at the same x, so walking changes only z. Without animated the
        // Model child is left out.
        std::string s;
        for (int n = 1; n <= 5; ++n) {
            const std::string id = std::to_string(n);
            // The first class has no number in its name; the others are PlayerMove2 to
            // PlayerMove5.
            const std::string type = n == 1 ? "PlayerMove" : "PlayerMove" + id;
            s += R"({"name": "Target )" + id + R"(", "id": "t)" + id + R"(", "position": [)" + std::to_string(n * 2) +
                 ", 0, " + std::to_string(targetZ) + R"(]},
              {"name": "Runner )" + id + R"(", "position": [)" + std::to_string(n * 2) + R"(, 0, 0],
               "components": [{"type": "AudioSource", "playOnAwake": false},
                 {"type": ")" + type + R"(", "speed": 2, "Shot": "Shot", "target": {"ref": "t)" + id + R"("}}])" +
                 (animated ? R"(, "children": [{"name": "Model", "components": [{"type": "Animator", "controller": "runner"}]}])" : "") +
                 "}" + (n < 5 ? ",\n" : "");
        }
        // The finish brings its own leading comma, which is why the loop writes none after the
        // fifth runner.
        return s + R"(, {"name": "Finish", "tag": "Fin", "components": [{"type": "BoxCollider", "isTrigger": true}]})";
    }
    Contestant& Runner(int n) { return *Find("Runner " + std::to_string(n))->GetComponent<Contestant>(); }
    Animator& Model(int n) { return *Find("Runner " + std::to_string(n) + "/Model")->GetComponent<Animator>(); }
    float Z(int n) { return Find("Runner " + std::to_string(n))->transform().position().z; }
    // Needs the Model child with its Animator, so it cannot be used on runners built without one.
    bool Eliminated(int n) { return Runner(n).stopped() && Model(n).GetBool("Death"); }
    bool ClassFlag(int n) {
        // The flags are static, one for each class, and are read anew at every call. The number n
        // must be from 1 to 5.
        const bool flags[] = {PlayerMove::playAudio, PlayerMove2::playAudio, PlayerMove3::playAudio, PlayerMove4::playAudio,
                              PlayerMove5::playAudio};
        return flags[n - 1];
    }
    // Calls the trigger handler directly, so no contestant has to walk all the way to the finish.
    void Finish(int n) { Runner(n).OnTriggerEnter(*Find("Finish")->GetComponent<BoxCollider>()); }
};

}  // namespace

// Contestants 1, 2, 4 and 5 fall at the first frame of their red, whatever they did; contestant
// 3 at the time-out. Each shot is heard once.
TEST_F(Contestants, EachFallsAtItsOwnRedWithOneShot) {
    ASSERT_TRUE(BuildLevel(Runners()));
    Step();
    prefs().SetInt("redgreen", 1);  // the first screen's play button
    // Clock values indexed by contestant number, with entry 0 unused. The clock runs down, so
    // contestant 1 with 115 falls first and contestant 3 with 0 last.
    const float dueAt[6] = {0, 115, 95, 0, 55, 35};
    float fellAt[6] = {-1, -1, -1, -1, -1, -1};
    // 7300 frames at 60 a second are about 121 seconds, enough for the clock to get past zero.
    for (int frame = 0; frame < 7300; ++frame) {
        Step();
        for (int n = 1; n <= 5; ++n)
            if (fellAt[n] < 0 && Eliminated(n)) {
                fellAt[n] = clock().StartTime;
                EXPECT_TRUE(ClassFlag(n));
            }
    }
    for (int n : {1, 2, 4, 5}) {
        EXPECT_LT(fellAt[n], dueAt[n]) << n;
        // The fall must show within one and a half frames below the due value: for contestant 1
        // between 114.975 and 115.
        EXPECT_GT(fellAt[n], dueAt[n] - 1.5f / 60.0f) << n << ": not in the first frame of its red";
    }
    EXPECT_LE(fellAt[3], 0.0f);
    EXPECT_GT(fellAt[3], -1.0f / 60.0f);
    EXPECT_EQ(Plays("Shot"), 5u);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Pref(PrefKeys::DeathOf(n)), PrefKeys::kSpent) << n;
}

TEST_F(Contestants, WalkOnGreenStandOnRedAndNotInTheOpening) {
    ASSERT_TRUE(BuildLevel(Runners()));
    // Half a second without the play button, so the walking seen later is due to the preference
    // and not to time passing.
    Step(30);
    EXPECT_EQ(Z(2), 0.0f) << "the opening without the play button: nobody walks";
    EXPECT_FALSE(Runner(2).walking());
    prefs().SetInt("redgreen", 1);
    Step(30);
    EXPECT_NEAR(Z(2), -1.0f, 0.05f);  // speed 2 for half a second
    EXPECT_TRUE(Model(2).GetBool("IsWalking"));
    // Just below 115, so the next step is already in the red and the position can be taken after
    // it.
    SetClock(114.99f);  // the first red
    Step();
    const float stoodAt = Z(2);
    Step(60);
    EXPECT_EQ(Z(2), stoodAt);
    EXPECT_FALSE(Model(2).GetBool("IsWalking"));
    EXPECT_FALSE(Runner(2).movedLastStep());
    SetClock(99.99f);  // green again
    Step(30);
    // Half a second at speed 2 is one unit towards negative z; 0.9 leaves room for a frame or two
    // at the change.
    EXPECT_LT(Z(2), stoodAt - 0.9f);
}

TEST_F(Contestants, AtTheFinishThreeSurvivesAndTheOthersStillFall) {
    ASSERT_TRUE(BuildLevel(Runners()));
    Step();
    prefs().SetInt("redgreen", 1);
    Step(10);
    for (int n = 1; n <= 5; ++n) Finish(n);
    const float z = Z(3);
    // A green stretch between the reds at 55 and 35, where an unfinished contestant would walk.
    SetClock(39.9f);
    Step(60);
    EXPECT_EQ(Z(3), z) << "a finished contestant stays put on green";
    EXPECT_TRUE(Model(3).GetBool("Fin"));
    // Visits each red in falling order. From 0.01 the two steps carry the clock past zero, since
    // one frame is already longer than that.
    for (float red : {114.99f, 94.99f, 54.99f, 34.99f, 0.01f}) {
        SetClock(red);
        Step(2);
    }
    for (int n : {1, 2, 4, 5}) EXPECT_TRUE(Eliminated(n)) << n;
    EXPECT_FALSE(Eliminated(3));
    EXPECT_FALSE(PlayerMove3::playAudio);
}

TEST_F(Contestants, ThreeSurvivesAwayFromTheFinishWhenThePlayerFinished) {
    ASSERT_TRUE(BuildLevel(Runners()));
    Step();
    // A static flag, so it can be set without any player in the level.
    PlayerCombat::fin = true;
    SetClock(0.01f);
    Step(30);
    EXPECT_EQ(Pref("Death3"), 3);
    EXPECT_FALSE(Eliminated(3));
}

// A contestant that reached its target stays there and keeps it: the next green does not lead
// it off anywhere.
TEST_F(Contestants, ReachingTheTargetKeepsIt) {
    ASSERT_TRUE(BuildLevel(Runners(-0.5f)));
    Step();
    prefs().SetInt("redgreen", 1);
    // The target is 0.5 away and is reached in a quarter of a second; the rest of the second would
    // show any overshoot.
    Step(60);
    EXPECT_FLOAT_EQ(Z(4), -0.5f);
    SetClock(114.99f);  // red: a standing step on the target
    Step(5);
    SetClock(99.99f);
    Step(60);
    EXPECT_FLOAT_EQ(Z(4), -0.5f);
    // The target itself must not have moved either: contestant 4 has x = 4 * 2 = 8.
    EXPECT_FLOAT_EQ(Find("Target 4")->transform().position().z, -0.5f);
    EXPECT_FLOAT_EQ(Find("Target 4")->transform().position().x, 8.0f);
}

TEST_F(Contestants, DeathPlayerOnlyForOneThatMovedOnRed) {
    ASSERT_TRUE(BuildLevel(Runners()));
    Step();
    prefs().SetInt("redgreen", 1);
    Step(10);
    Runner(2).DeathPlayer();  // green: nothing
    EXPECT_FALSE(Runner(2).stopped());
    // Set by hand with no step in between, so the contestant has had no chance to stand still and
    // its last step still counts as movement.
    prefs().SetInt("redgreen", 2);
    Runner(2).DeathPlayer();  // its latest step was a walking one
    EXPECT_TRUE(Eliminated(2));
    // Stop halts the contestant without making stopped() true, and DeathPlayer then spares it
    // although it is red.
    Runner(3).Stop();
    Runner(3).DeathPlayer();
    EXPECT_FALSE(Runner(3).stopped());
}

TEST_F(Contestants, WithoutAnimatorOrAudioSourceOneLineEachAndTheRunGoesOn) {
    std::string runners = Runners(-500, false);
    // Removes the component together with its trailing comma, so the JSON stays valid, and repeats
    // until all five are gone.
    for (size_t at; (at = runners.find(R"({"type": "AudioSource", "playOnAwake": false},)")) != std::string::npos;)
        runners.erase(at, std::string(R"({"type": "AudioSource", "playOnAwake": false},)").size());
    ASSERT_TRUE(BuildLevel(runners));
    Step();
    prefs().SetInt("redgreen", 1);
    Step(60);
    SetClock(114.99f);
    Step(60);
    EXPECT_TRUE(Runner(1).stopped());
    // The flag is set even though no sound could be played.
    EXPECT_TRUE(PlayerMove::playAudio);
    EXPECT_LT(Z(2), -1.5f);
    EXPECT_EQ(Plays("Shot"), 0u);
    size_t animatorLines = 0, audioLines = 0;
    for (const std::string& l : log.Lines()) {
        if (l.find("no Animator") != std::string::npos) ++animatorLines;
        if (l.find("no AudioSource") != std::string::npos) ++audioLines;
    }
    // Five lines for five contestants after 121 steps: each missing component is reported once and
    // not again in every frame.
    EXPECT_EQ(animatorLines, 5u);
    EXPECT_EQ(audioLines, 5u);
}

// With a shot delay a due contestant is caught on the move: it walks on into its red until the
// delay has passed, then falls with one shot, and its flag comes only then.
TEST_F(Contestants, ACaughtContestantWalksIntoItsRedUntilTheShot) {
    ASSERT_TRUE(BuildLevel(Runners()));
    Runner(1).shotDelay = 1.0f;
    Runner(3).shotDelay = 1.0f;
    Step();
    prefs().SetInt("redgreen", 1);
    SetClock(115.5f);
    // One second from 115.5 ends at 114.5: half a second of green, then half a second of red.
    Step(60);  // into the first red by half a second
    EXPECT_EQ(Pref("redgreen"), 2);
    EXPECT_FALSE(Runner(1).eliminated());
    EXPECT_FALSE(PlayerMove::playAudio);
    EXPECT_TRUE(Runner(1).walking() || Model(1).GetBool("IsWalking"));
    const float caughtZ = Z(1);
    // Contestant 1 walked the full second, about 2 units, and contestant 2 only the green half,
    // about 1 unit.
    EXPECT_LT(caughtZ, Z(2) - 0.9f) << "it walked on while the others stood";
    EXPECT_EQ(Plays("Shot"), 0u);
    // The delay ends 1.5 seconds after the start, at about frame 90; 60 + 35 = 95 frames are just
    // past it.
    Step(35);
    EXPECT_TRUE(Runner(1).eliminated());
    EXPECT_TRUE(Eliminated(1));
    EXPECT_TRUE(PlayerMove::playAudio);
    EXPECT_EQ(Plays("Shot"), 1u);
    const float fellZ = Z(1);
    // Another second shows that the fall is final: no further walking and no second shot.
    Step(60);
    EXPECT_EQ(Z(1), fellZ);
    EXPECT_EQ(Plays("Shot"), 1u);
    EXPECT_FALSE(Runner(3).eliminated()) << "a delay does not make anyone due";
}
