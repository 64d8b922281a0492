/*
 * Checks that a joystick knob off its centre during a red light gets the player shot once a grace
 * of about 2.1 s into the red is over. The fixture loads a level from JSON pieces, sets the clock
 * close to a light change, queues touches and steps frames. Build comes first, since it loads the
 * scene that the touches and the clock act on. Outcomes are read from a static flag, the player,
 * the saved keys, the shots played and the directions sent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "RedLightFixture.h"
#include "game/input/InputManager.h"
#include "game/input/UIJoystick.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "game/fight/player/PlayerCombat.h"

using namespace engine;
using namespace game;

namespace {

// The red-light clock, a stick in the middle of a 1280x720 canvas with the scene's spring-back,
// an input manager and a bare player.
struct StickCheck : game::testing::RedLightFixture {
    std::vector<Vector2> sent;

    static std::string Stick(float returnRate = 25) {
        return R"({"name": "Controls", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image", "shape": "Circle"},
               {"type": "AudioSource", "playOnAwake": false},
               {"type": "UIJoystick", "handle": {"ref": "knob"}, "radius": 40, "Shot": "Shot", "autoReturnSpeed": )" +
               std::to_string(returnRate) + R"(}],
             "children": [{"name": "Knob", "id": "knob", "components": [{"type": "RectTransform", "sizeDelta": [80, 80]}]}]}]},
          {"name": "Input", "components": [{"type": "InputManager"}]})";
    }
    static constexpr const char* kPlayer = R"({"name": "Player", "tag": "Player", "components": [{"type": "PlayerCombat"}]})";

    // The pieces are bare array elements joined by commas; the scene without a clock has to add
    // the brackets itself.
    void Build(bool withClock = true, bool withPlayer = true) {
        std::string more = Stick() + (withPlayer ? std::string(",\n") + kPlayer : "");
        if (withClock)
            ASSERT_TRUE(BuildLevel(more));
        else
            ASSERT_TRUE(LoadScene("Fight", "[" + more + "]"));
        InputManager::onDirectionInputEvent.Subscribe([this](Vector2 d, bool) { sent.push_back(d); });
        Step(2);
    }
    // The canvas centre is (640, 360), so this touch lies 60 off it: inside the 300 wide stick but
    // beyond its radius of 40. Release must use the same pointer id to end it.
    void Hold() { world->GetSubsystem<Input>()->QueuePointer(1, TouchPhase::Began, {640, 300}); }
    void Release() { world->GetSubsystem<Input>()->QueuePointer(1, TouchPhase::Ended, {640, 300}); }
    bool Eliminated() { return UIJoystick::playAudio; }
    PlayerCombat& Player() { return *Find("Player")->GetComponent<PlayerCombat>(); }
    // Starts the first red in the next frame.
    void RedNext() { SetClock(115.0f + 0.5f * kFrame); }
};

}  // namespace

// The grace runs from the start of the red, not from the touch: a knob held from 1 s on is
// punished at 2.1 s, not 3.1 s. Once it is over, a touch at 3 s counts at once.
TEST_F(StickCheck, AKnobHeldOnRedEliminatesOnceTheRedHasLastedTheGrace) {
    struct Case {
        const char* what;
        float holdFrom, releaseAt;  // seconds after the red began; negative: never
        bool eliminated;
        float at;  // when, after the red began
    } cases[] = {
        {"held from 1 s on", 1.0f, -1, true, 2.1f},
        {"held from before the red", -0.5f, -1, true, 2.1f},
        {"never held", -1, -1, false, 0},
        {"let go at 1.5 s: centred before the grace", 0.2f, 1.5f, false, 0},
        {"held from 3 s on", 3.0f, -1, true, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        // Selects the -0.5 row alone, as -1 is the mark for never.
        if (c.holdFrom < 0 && c.holdFrom > -1) Hold();
        RedNext();
        // The clock stands half a frame above 115, so this step takes it half a frame below and
        // the red begins here, clear of rounding at the threshold.
        Step();
        ASSERT_EQ(Pref("redgreen3"), 3);
        float eliminatedAt = -1;
        for (int frame = 1; frame <= 300; ++frame) {
            const float since = frame * kFrame;
            if (c.holdFrom >= 0 && std::abs(since - c.holdFrom) < 0.5f * kFrame) Hold();
            if (c.releaseAt >= 0 && std::abs(since - c.releaseAt) < 0.5f * kFrame) Release();
            Step();
            if (eliminatedAt < 0 && Eliminated()) eliminatedAt = since;
        }
        EXPECT_EQ(Eliminated(), c.eliminated);
        EXPECT_EQ(Player().dead(), c.eliminated);
        EXPECT_FALSE(Find("Controls/Stick")->GetComponent<UIJoystick>()->IsInvoking()) << "no call waits per red frame";
        if (c.eliminated) {
            EXPECT_NEAR(eliminatedAt, c.at, 1.5f * kFrame);
            EXPECT_EQ(Plays("Shot"), 1u);
            EXPECT_EQ(Pref("PlayerDeath"), PrefKeys::kSpent);
            EXPECT_EQ(sent.back(), Vector2{}) << "the player was stopped";
        }
        recorder().ClearRequests();
    }
}

TEST_F(StickCheck, ARedOfTwoSecondsEliminatesNobody) {
    Build();
    Hold();
    RedNext();
    Step();
    Step(119);  // 2.0 s of red with the knob held
    // Below 100 the light is green. The knob stays held, so the frames that follow would reveal an
    // elimination left pending from the red.
    SetClock(99.99f);
    Step(300);
    EXPECT_FALSE(Eliminated());
    EXPECT_FALSE(Player().dead());
}

TEST_F(StickCheck, TimeScaleZeroFreezesTheGrace) {
    Build();
    Hold();
    RedNext();
    Step(60);
    world->time.timeScale = 0;
    Step(600);
    EXPECT_FALSE(Eliminated());
    world->time.timeScale = 1;
    // 60 red frames before the pause and 70 after make about 2.17 s, just past the grace. The 70
    // alone would not reach it, so the time before the pause must have been kept.
    Step(70);
    EXPECT_TRUE(Eliminated());
}

// Light keys left behind by a red-light level quit during a red mean nothing in another scene.
TEST_F(StickCheck, OnlyInAScenewithAClock) {
    // 3 is this key's value during a red; no clock is in the scene to overwrite it.
    prefs().SetInt("redgreen3", 3);
    prefs().SetInt("PlayerDeath", 0);
    Build(false);
    Hold();
    Step(300);
    EXPECT_FALSE(Eliminated());
    EXPECT_FALSE(Player().dead());
    EXPECT_EQ(Plays("Shot"), 0u);
}

TEST_F(StickCheck, AFinishedPlayerIsStoppedNotEliminated) {
    Build();
    PlayerCombat::fin = PlayerCombat::finStop = true;
    Hold();
    RedNext();
    Step(200);
    EXPECT_FALSE(Eliminated());
    EXPECT_FALSE(Player().dead());
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), Vector2{});
}

TEST_F(StickCheck, ASecondOffenceOnlyStopsThePlayer) {
    Build();
    Hold();
    RedNext();
    Step(140);
    ASSERT_TRUE(Eliminated());
    SetClock(99.99f);  // green, then the next red
    Step(30);
    SetClock(94.99f);
    Hold();
    // Drops the stop sent in the first red, which would otherwise satisfy the last check by
    // itself.
    sent.clear();
    Step(140);
    EXPECT_EQ(Plays("Shot"), 1u);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), Vector2{});
}

TEST_F(StickCheck, WithoutAPlayerTheCheckIsSkipped) {
    Build(true, false);
    Hold();
    RedNext();
    Step(200);
    EXPECT_FALSE(Eliminated());
    EXPECT_EQ(Plays("Shot"), 0u);
}

// With the levels' spring-back rate (the UI template's) a released knob is at the centre long
// before the grace ends, at the usual frame rates.
TEST_F(StickCheck, AReleasedKnobIsCentredWellWithinTheGrace) {
    std::ifstream in(std::string(FB_SOURCE_DIR) + "/assets/templates/UI.json");
    const std::string ui{std::istreambuf_iterator<char>(in), {}};
    std::smatch m;
    ASSERT_TRUE(std::regex_search(ui, m, std::regex(R"re("autoReturnSpeed":\s*([0-9.]+))re")));
    const float rate = std::stof(m[1]);
    // 1/30 s sets the limit: a rate of 25 gives 0.83 there, while anything above 30 fails.
    for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 120}) {
        SCOPED_TRACE(dt);
        EXPECT_LT(rate * dt, 1.0f) << "the knob would snap back rather than spring";
    }
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        SCOPED_TRACE(dt);
        ASSERT_TRUE(BuildLevel(Stick(rate)));
        Step(2, dt);
        Hold();
        Step(1, dt);
        Release();
        auto* knob = dynamic_cast<RectTransform*>(&Find("Controls/Stick/Knob")->transform());
        // The release is queued but not yet stepped, so the knob is still out. Without this check
        // a knob that never moved would pass with 0 frames.
        ASSERT_GT(knob->anchoredPosition().magnitude(), 30.0f);
        int frames = 0;
        // The cap ends the loop if the knob never reaches the centre; 600 frames are at least 10
        // s, so the limit below then fails.
        while (knob->anchoredPosition() != Vector2{} && frames < 600) {
            Step(1, dt);
            ++frames;
        }
        EXPECT_LT(frames * dt, 0.6f);
    }
}

// The finish against the clock: reached in time it wins and the time-out spares the player;
// after the time-out's shot it no longer wins.
TEST_F(StickCheck, TheFinishBeforeAndAfterTheTimeOut) {
    const std::string finish = R"({"name": "Finish", "tag": "Fin", "components": [{"type": "BoxCollider", "isTrigger": true}]})";
    for (bool finishFirst : {true, false}) {
        SCOPED_TRACE(finishFirst ? "finish, then time-out" : "time-out, then finish");
        ASSERT_TRUE(BuildLevel(std::string(kPlayer) + ",\n" + finish));
        Step(2);
        // Calls the trigger handler directly, so the player need not be moved to the finish.
        auto touchFinish = [&] { Player().OnTriggerEnter(*Find("Finish")->GetComponent<Collider>()); };
        if (finishFirst) touchFinish();
        // Less than one frame is left, so the next step brings the time-out.
        SetClock(0.01f);
        Step(3);
        if (!finishFirst) touchFinish();
        Step(3);
        EXPECT_EQ(Player().dead(), !finishFirst);
        EXPECT_EQ(Player().finished(), finishFirst);
        EXPECT_EQ(PlayerCombat::playAudio, !finishFirst);
        EXPECT_EQ(Pref("Death"), finishFirst ? 5 : PrefKeys::kSpent);
        EXPECT_EQ(Pref("Player"), finishFirst ? 0 : PrefKeys::kSpent);
        EXPECT_EQ(Pref("Death3"), 3);
    }
}
