/*
 * Builds a camera rig in a loaded scene, steps the world frame by frame and checks where the
 * camera ends up, how far a shake moves it and when a slowed clock is restored. The follow
 * component moves the GameCamera object in world space, while shake and slow motion sit on its
 * child Main Camera, so a shake is read from the child's local position. World X runs against the
 * screen: scrolling right lowers X, and the limits and the fence have to be read that way.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "game/fight/unit/CamShake.h"
#include "game/fight/unit/CamSlowMotionDelay.h"
#include "game/camera/CameraFollow.h"

using namespace engine;
using namespace game;

namespace {

struct Camera : game::testing::GameFixture {
    CameraFollow* follow = nullptr;

    // followFields is raw JSON put behind the component's type, without a leading comma; when
    // empty, the component keeps its defaults. A failed ASSERT_TRUE leaves only this method, not
    // the test, and follow then stays null.
    void Rig(const std::string& followFields = "") {
        ASSERT_TRUE(LoadScene("Stage", R"([{"name": "GameCamera", "position": [5, 5, 5], "components": [{"type": "CameraFollow")" +
                                           (followFields.empty() ? "" : ", " + followFields) + R"(}],
            "children": [{"name": "Main Camera", "components": [{"type": "CamShake"}, {"type": "CamSlowMotionDelay"}]}]}])"));
        follow = Find("GameCamera")->GetComponent<CameraFollow>();
    }
    GameObject* Player(Vector3 at) {
        GameObject* p = world->CreateGameObject("Player");
        p->tag = "Player";
        p->transform().SetPosition(at);
        return p;
    }
    Vector3 CameraAt() { return Find("GameCamera")->transform().position(); }
};

// The left limit is the larger X. The range is wide enough not to touch the positions used here;
// with the default limits the camera X would be held at 0.
const char* const kWideLimits = R"("MinLeft": 100, "MaxRight": -100)";

}  // namespace

TEST_F(Camera, WithoutPlayersTheCameraStaysWhereItIs) {
    Rig(kWideLimits);
    Step(10);
    EXPECT_EQ(CameraAt(), (Vector3{5, 5, 5}));
}

TEST_F(Camera, TheFirstFrameIsPlacedAtOnceAndLaterFramesFollowSmoothly) {
    Rig(kWideLimits);
    Player({6, 1, 3});
    Step();
    // x on the player, y above it by -heightOffset, z the fixed distance (depth not followed).
    EXPECT_EQ(CameraAt(), (Vector3{6, 3, 10}));
    world->FindWithTag("Player")->transform().SetPosition({0, 1, 3});
    Step();
    // One frame closes DampX x dt of the way: 3/60 of 6 units.
    EXPECT_NEAR(CameraAt().x, 6 - 6 * 3.0f / 60, 1e-4f);
    StepSeconds(5);
    EXPECT_NEAR(CameraAt().x, 0, 1e-3f);
}

TEST_F(Camera, TheDefaultLimitsPinTheCameraXToZero) {
    Rig();
    Player({7, 0, 0});
    Step(3);
    EXPECT_FLOAT_EQ(CameraAt().x, 0);
}

TEST_F(Camera, SeveralPlayersAreFollowedAtTheirMiddle) {
    Rig(kWideLimits);
    Player({2, 0, 0});
    Player({4, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(follow->MiddlePosition.x, 3);
    EXPECT_FLOAT_EQ(CameraAt().x, 3);
    EXPECT_EQ(follow->targets.size(), 2u);
}

TEST_F(Camera, DepthIsFollowedOnlyWhenAskedAndTheOffsetIsAddedLast) {
    Rig(std::string(kWideLimits) + R"(, "FollowZAxis": true, "AdditionalOffset": [1, 0, -1])");
    Player({0, 0, 4});
    Step();
    // Height is 0 + 2 and depth is the player's 4 plus the fixed 10; the offset (1, 0, -1) then
    // turns (0, 2, 14) into (1, 2, 13).
    EXPECT_EQ(CameraAt(), (Vector3{1, 2, 13}));
    // The offset stays the offset frame after frame: it is not smoothed in again and again.
    StepSeconds(3);
    EXPECT_NEAR(CameraAt().x, 1, 1e-3f);
    EXPECT_NEAR(CameraAt().y, 2, 1e-3f);
    EXPECT_NEAR(CameraAt().z, 13, 1e-3f);
}

TEST_F(Camera, TheViewLooksDownTheStageTiltedSlightlyDown) {
    Rig();
    Player({0, 0, 0});
    Step();
    const Transform& t = Find("GameCamera")->transform();
    Vector3 forward = t.forward(), right = t.right();
    EXPECT_NEAR(forward.z, -1, 0.01f);
    EXPECT_LT(forward.y, 0);
    EXPECT_NEAR(std::asin(-forward.y) * Mathf::Rad2Deg, 3.8f, 0.1f);
    EXPECT_NEAR(right.x, -1, 1e-4f);  // screen right is world -X
}

TEST_F(Camera, TheWaveFenceStopsScrollingRightUntilAWaveHasNone) {
    Rig(std::string(kWideLimits) + R"(, "UseWaveAreaCollider": true, "AreaColliderViewOffset": 4)");
    Player({-50, 0, 0});
    GameObject* fence = world->CreateGameObject("Fence");
    fence->transform().SetPosition({-10, 0, 0});
    auto* box = fence->AddComponent<BoxCollider>();
    follow->CurrentAreaCollider = box;
    // The player at -50 pulls the camera towards lower X, but the fence allows no less than -10 +
    // 4 = -6.
    Step();
    EXPECT_FLOAT_EQ(CameraAt().x, -6);  // the fence's X plus the view offset

    follow->UseWaveAreaCollider = false;  // the flag decides while a fence is set
    Step();
    EXPECT_LT(CameraAt().x, -6);

    follow->UseWaveAreaCollider = true;
    follow->CurrentAreaCollider = nullptr;  // a wave without a fence clears the flag for good
    Step();
    EXPECT_FALSE(follow->UseWaveAreaCollider);
    // Putting the fence back does not bring the limit back, since the flag it depends on was
    // cleared in the step before; the camera runs on to the player.
    follow->CurrentAreaCollider = box;
    StepSeconds(3);
    EXPECT_NEAR(CameraAt().x, -50, 0.5f);
}

TEST_F(Camera, AShakeStaysWithinItsIntensityAndEndsAtZero) {
    Rig();
    auto* shake = Find("GameCamera/Main Camera")->GetComponent<CamShake>();
    // A curve that peaks at 1 halfway through the shake's reading range.
    shake->camShakeY.keys = {{0, 0, 0, 4}, {0.25f, 1, 4, -4}, {0.5f, 0, -4, 0}};
    shake->randomize = true;
    Step();
    const float start = world->time.time;
    shake->Shake(0.3f);
    float peak = 0, endedAt = -1;
    const Transform& cam = shake->transform();
    while (world->time.time < start + 1) {
        Step();
        peak = std::max(peak, std::fabs(cam.localPosition().y));
        // The curve starts at 0, so a zero position right after the start is not yet the end; the
        // first 0.05 s are left out for that reason.
        if (endedAt < 0 && cam.localPosition() == Vector3::zero() && world->time.time > start + 0.05f)
            endedAt = world->time.time - start;
    }
    EXPECT_LE(peak, 0.3f + 1e-5f);
    EXPECT_GT(peak, 0.25f);
    // It lasts time x time: 0.25 s with the default 0.5.
    EXPECT_NEAR(endedAt, 0.25f, 1.5f * kFrame);
    EXPECT_EQ(cam.localPosition(), Vector3::zero());
}

TEST_F(Camera, SlowMotionRequestsReplaceEachOther) {
    WriteSettings("\"timeScale\": 0.9");
    Rig();
    auto* slow = Find("GameCamera/Main Camera")->GetComponent<CamSlowMotionDelay>();
    Step();
    const double start = world->time.realtimeSinceStartup;
    slow->StartSlowMotionDelay(0.2f);
    EXPECT_FLOAT_EQ(world->time.timeScale, 0.2f);
    while (world->time.realtimeSinceStartup < start + 0.1 - 1e-6) Step();
    // At 0.1 s a second request for 1.5 s takes over, so the speed returns at 0.1 + 1.5 = 1.6 s.
    // Had the first one stayed alive, it would have ended the slowdown at 0.2 s. Real time is
    // measured because world time itself runs at a fifth of its pace.
    slow->StartSlowMotionDelay(1.5f);
    double restoredAt = -1;
    while (world->time.realtimeSinceStartup < start + 3) {
        Step();
        if (restoredAt < 0 && world->time.timeScale != 0.2f) restoredAt = world->time.realtimeSinceStartup - start;
        if (restoredAt < 0) {
            EXPECT_FLOAT_EQ(world->time.timeScale, 0.2f);
        }
    }
    EXPECT_NEAR(restoredAt, 1.6, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(world->time.timeScale, 0.9f);  // the settings' scale
}

TEST_F(Camera, SlowMotionWithoutSettingsRestoresNormalSpeed) {
    RemoveSettings();
    Rig();
    auto* slow = Find("GameCamera/Main Camera")->GetComponent<CamSlowMotionDelay>();
    // The scale in force before the request is not what comes back: the test expects 1, not this
    // 0.5.
    world->time.timeScale = 0.5f;
    slow->StartSlowMotionDelay(0.2f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(world->time.timeScale, 1.0f);
}
