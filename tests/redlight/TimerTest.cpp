#include <gtest/gtest.h>

#include "RedLightFixture.h"
#include "platform/ui/Text.h"
#include "game/input/UIJoystick.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/PlayerMove.h"

using namespace engine;
using namespace game;

namespace {

struct Clock : game::testing::RedLightFixture {
    std::string Label() { return Find("Canvas/Clock")->GetComponent<Text>()->text; }
    Color LabelColour() { return Find("Canvas/Clock")->GetComponent<Text>()->color; }
};

// The schedule as a player meets it: phase N from the first frame with less than kBelow[N]
// seconds left, the final red from 0 itself.
constexpr float kBelow[13] = {0, 120, 115, 100, 95, 80, 75, 60, 55, 40, 35, 15, 0};
int ExpectedPhase(float t) {
    int phase = 1;
    for (int n = 2; n <= 12; ++n)
        if (n == 12 ? t <= 0 : t < kBelow[n]) phase = n;
    return phase;
}
// "Death" once phase `p` has begun: the latest due contestant, 3 at time-out.
int ExpectedDeath(int p) { return p >= 12 ? 3 : p >= 10 ? 5 : p >= 8 ? 4 : p >= 4 ? 2 : p >= 2 ? 1 : 0; }

}  // namespace

// Run from the scene's start, and run from PLAY: behind the first screen the clock waits at
// 02:00 with the keys at their start values and no cue, and PLAY's frame is its first (01:59),
// after which the schedule is the same to the frame. The green tune plays through every green
// but the long one and is cut off by each red.
TEST_F(Clock, EveryPhaseBeginsOnItsFirstFrameAndTheIndicatorActsOnceOnIt) {
    for (bool fromPlay : {false, true})
    for (float dt : {1.0f / 60.0f, 1.0f / 64.0f}) {
        SCOPED_TRACE(dt);
        SCOPED_TRACE(fromPlay ? "from PLAY" : "from the start");
        clockFields = fromPlay ? R"(, "startOnPlay": true)" : "";
        ASSERT_TRUE(BuildLevel());
        recorder().ClearRequests();
        if (fromPlay) {
            for (int frame = 0; frame < 90; ++frame) {
                Step(1, dt);
                ASSERT_EQ(clock().StartTime, Timer::kBudget);
                ASSERT_EQ(Label(), "02:00");
                ASSERT_FALSE(clock().begun());
                ASSERT_EQ(Pref("redgreen"), 0);
                ASSERT_EQ(Pref("redgreen3"), 1);
                ASSERT_EQ(Pref("redgreenLight1"), 0);
                ASSERT_FALSE(Find("Tune")->GetComponent<AudioSource>()->isPlaying());
            }
            EXPECT_EQ(Plays("GreenLight"), 0u) << "no cue behind the first screen";
            prefs().SetInt("redgreen", 1);  // PLAY, in the input phase of the next frame
        }
        int phase = 1;
        int firstFrames = 1;  // phase 1 is the level's start
        bool landedOnZero = false;
        for (int frame = 0; frame < 7800; ++frame) {
            Step(1, dt);
            const float t = clock().StartTime;
            const int now = ExpectedPhase(t);
            ASSERT_GE(now, phase);
            const bool first = now != phase || frame == 0;
            if (now != phase) {
                ASSERT_EQ(now, phase + 1) << "a phase was skipped at t = " << t;
                ++firstFrames;
                phase = now;
                if (t == 0.0f) landedOnZero = true;
            }
            if (frame == 0) {
                ASSERT_EQ(t, Timer::kBudget - dt);
                ASSERT_EQ(Label(), "01:59");
            }
            const bool red = phase % 2 == 0;
            // PLAY's 1 lets the contestants walk through the opening.
            ASSERT_EQ(Pref("redgreen"), phase == 1 ? (fromPlay ? 1 : 0) : red ? 2 : 1) << "t = " << t;
            ASSERT_EQ(Pref("redgreen2"), red ? 4 : 1);
            ASSERT_EQ(Pref("redgreen3"), red ? 3 : 1);
            ASSERT_EQ(Pref("Death"), ExpectedDeath(phase));
            ASSERT_EQ(Pref("Player"), phase == 12 ? 3 : 0);
            // The phase key holds its number in its first frame only; the indicator has acted.
            ASSERT_EQ(Pref(PrefKeys::RedGreenLight(phase)), first ? phase : PrefKeys::kSpent) << "t = " << t;
            ASSERT_TRUE(RedLightGreenLight::Acted(phase));
            ASSERT_EQ(Find("Red Lamp")->activeSelf(), red);
            ASSERT_EQ(Find("Green Lamp")->activeSelf(), !red);
            ASSERT_NE(Label().front(), '-');
            ASSERT_EQ(Find("Tune")->GetComponent<AudioSource>()->isPlaying(), !red && phase != 11) << "t = " << t;
        }
        EXPECT_EQ(firstFrames, 12);
        EXPECT_EQ(Label(), "00:00");
        EXPECT_LE(clock().StartTime, 0.0f);
        // Each phase's sound once: red at 2, 4, 6, 8, 10, 12; green at 1, 3, 5, 7, 9; the chant
        // from 11 until the final red.
        EXPECT_EQ(Plays("RedLight"), 6u);
        EXPECT_EQ(Plays("GreenLight"), 5u);
        EXPECT_EQ(Plays("GreenTune"), 6u);  // the chant once, the tune at each of five greens
        EXPECT_FALSE(Find("Chant")->GetComponent<AudioSource>()->isPlaying());
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(Pref(PrefKeys::DeathOf(n)), n == 3 ? 3 : n) << "nobody acted on " << n;
        // 1/64 s divides the budget: a frame lands on 0 exactly and still ends the level.
        if (dt == 1.0f / 64.0f) {
            EXPECT_TRUE(landedOnZero);
        }
    }
}

TEST_F(Clock, StartValuesAndLabel) {
    prefs().SetInt("Death", 500);
    prefs().SetInt("redgreenLight7", 500);
    prefs().SetInt("PlayerDeath", 500);
    ASSERT_TRUE(BuildLevel());
    Step();
    EXPECT_EQ(Label(), "01:59");
    EXPECT_TRUE(RedLightGreenLight::playAudio1);
    EXPECT_EQ(LabelColour(), Color::green());
    EXPECT_EQ(Pref("Death"), 0);
    EXPECT_EQ(Pref("PlayerDeath"), 0);
    EXPECT_EQ(Pref("redgreenLight7"), 0);
    EXPECT_EQ(Pref("redLight"), 1);
    Step();
    EXPECT_EQ(Pref("redgreenLight1"), PrefKeys::kSpent);  // the indicator took phase 1
    SetClock(115.001f);
    Step();
    EXPECT_EQ(LabelColour(), Color::red());

    struct Case {
        float left;
        const char* label;
    } cases[] = {{119.99f, "01:59"}, {60.5f, "01:00"}, {60.0f, "01:00"}, {59.9f, "00:59"},
                 {9.5f, "00:09"},    {0.4f, "00:00"}, {0.0f, "00:00"},  {-0.016f, "00:00"}, {-59.0f, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::Format(c.left), c.label) << c.left;
}

TEST_F(Clock, TwoThresholdsInOneFrameKeepTheDueEliminationAndEndGreen) {
    ASSERT_TRUE(BuildLevel());
    Step();
    recorder().ClearRequests();
    SetClock(115.2f);
    world->time.maximumDeltaTime = 20;
    Step(1, 15.3f);  // a long stall: from above 115 to below 100
    EXPECT_EQ(Pref("Death"), 1);
    EXPECT_EQ(Pref("Death1"), 1);
    EXPECT_EQ(Pref("redgreen"), 1);
    EXPECT_EQ(Plays("RedLight"), 1u);
    EXPECT_EQ(Plays("GreenLight"), 1u);
    EXPECT_TRUE(Find("Green Lamp")->activeSelf());
    EXPECT_FALSE(Find("Red Lamp")->activeSelf());
}

TEST_F(Clock, TimeOutAfterThePlayerFinishedAndAfterItsDeath) {
    ASSERT_TRUE(BuildLevel());
    Step();
    PlayerCombat::fin = true;
    SetClock(0.01f);
    Step(3);
    EXPECT_EQ(Pref("Death"), 5);  // the latest due contestant: the player is safe
    EXPECT_EQ(Pref("Player"), 0);
    EXPECT_EQ(Pref("Death3"), 3);
    EXPECT_EQ(Pref("redgreen"), 2);

    PlayerCombat::fin = false;
    Step();
    EXPECT_EQ(Pref("Death"), 3);
    EXPECT_EQ(Pref("Player"), 3);
    PlayerCombat::playAudio = true;  // the player has died of the time-out
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Pref("Death"), PrefKeys::kSpent);
        EXPECT_EQ(Pref("Player"), PrefKeys::kSpent);
    }
}

TEST_F(Clock, TimeScaleZeroHoldsTheClock) {
    ASSERT_TRUE(BuildLevel());
    Step(10);
    const float held = clock().StartTime;
    world->time.timeScale = 0;
    Step(120);
    EXPECT_EQ(clock().StartTime, held);
}

// The final phase rewrites 75 keys a frame; they are memory writes that the store persists at
// its own moments.
TEST_F(Clock, FinalPhaseWritesStayInMemory) {
    ASSERT_TRUE(prefs().Open(root / "data").ok());
    ASSERT_TRUE(BuildLevel());
    Step();
    SetClock(0.01f);
    Step(2);
    ASSERT_TRUE(prefs().Flush().ok());
    const auto saved = std::filesystem::last_write_time(root / "data" / "prefs.db");
    Step(30);
    EXPECT_TRUE(prefs().HasUnsavedChanges());
    EXPECT_EQ(std::filesystem::last_write_time(root / "data" / "prefs.db"), saved);
}

// Flags left set by the last round (a stick whose screen is not shown yet has not cleared its
// own) must not spend this round's keys.
TEST_F(Clock, ANewRoundStartsWithNoParticipantMarkedAsActed) {
    UIJoystick::playAudio = PlayerCombat::playAudio = true;
    PlayerMove::playAudio = PlayerMove5::playAudio = true;
    ASSERT_TRUE(BuildLevel());
    Step(3);
    EXPECT_EQ(Pref("PlayerDeath"), 0);
    EXPECT_EQ(Pref("Player"), 0);
    EXPECT_EQ(Pref("Death1"), 0);
    SetClock(114.99f);
    Step();
    EXPECT_EQ(Pref("Death1"), 1);
}

// Once the player is out of the race the clock stands: no count, no light change, no cue, no
// tune, the lamps as they were, while the spent values keep every one-shot reader quiet.
TEST_F(Clock, StandsStillOnceThePlayerHasFinished) {
    clockFields = R"(, "stopAtRoundEnd": true)";
    ASSERT_TRUE(BuildLevel());
    Step();
    SetClock(99.0f);  // the second green
    Step(2);
    ASSERT_TRUE(Find("Tune")->GetComponent<AudioSource>()->isPlaying());
    PlayerCombat::fin = true;
    Step();
    ASSERT_TRUE(clock().halted());
    const float held = clock().StartTime;
    const std::string label = Label();
    recorder().ClearRequests();
    for (int frame = 0; frame < 60 * 110; ++frame) {
        Step();
        ASSERT_EQ(clock().StartTime, held);
        ASSERT_EQ(Label(), label);
        ASSERT_EQ(Pref("redgreen3"), 1);
        ASSERT_EQ(Pref("Death"), 1);
        ASSERT_EQ(Pref("redgreenLight3"), PrefKeys::kSpent);
        ASSERT_TRUE(Find("Green Lamp")->activeSelf());
        ASSERT_FALSE(Find("Red Lamp")->activeSelf());
    }
    EXPECT_EQ(recorder().Starts("RedLight").size() + recorder().Starts("GreenLight").size(), 0u);
    EXPECT_FALSE(Find("Tune")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(Pref("Player"), 0);
}
