#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "../frame/GameFixture.h"
#include "../support/HeadlessScript.h"
#include "game/camera/CameraFollow.h"

using namespace engine;
using enginetest::Json;

namespace {

// The Stage scene played headless with the keyboard, through the same desktop keys, on-screen
// controls and input events as a person at the window.
struct StageRun : enginetest::ScriptedRunTest {
    StageRun() : ScriptedRunTest("stage") {}
    std::vector<Json> Run(const std::string& script) { return run.Run("Stage", script); }
};

Vector3 PositionOf(const Json& dump, const std::string& path) { return enginetest::PositionIn(dump, path); }
Json FieldsOf(const Json& dump, const std::string& path, const std::string& type) {
    if (const Json* f = enginetest::FieldsIn(dump, path, type)) return *f;
    ADD_FAILURE() << "no " << type << " on " << path << " at " << dump["time"];
    return Json::object();
}
std::string StateOf(const Json& dump) { return FieldsOf(dump, "Player", "UnitState")["currentState"]; }
using enginetest::Shows;

const char* kDump = R"({"cmd": "dump", "objects": ["Player"], "components": ["UnitState", "PlayerMovement", "Slider"], "at": )";

}  // namespace

TEST_F(StageRun, WalkRunAndJumpOntoAStepThenTakeHits) {
    std::string s = R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n";
    auto dumpAt = [&](const char* at) { s += std::string(kDump) + at + "}\n"; };
    auto line = [&](const std::string& l) { s += l + "\n"; };
    dumpAt("2.4");                                                              // 0 standing
    line(R"({"at": 2.5, "cmd": "key", "key": "RightArrow", "state": "down"})");
    dumpAt("3.5");                                                              // 1 walking
    line(R"({"at": 3.5, "cmd": "key", "key": "LeftShift", "state": "down"})");
    dumpAt("4.5");                                                              // 2 running
    line(R"({"at": 4.8, "cmd": "key", "key": "Space", "state": "press"})");
    dumpAt("5.4");                                                              // 3 in the air
    dumpAt("5.8");                                                              // 4 on the step
    line(R"({"at": 6.5, "cmd": "key", "key": "RightArrow", "state": "up"})");
    line(R"({"at": 6.5, "cmd": "key", "key": "LeftShift", "state": "up"})");
    line(R"({"at": 6.6, "cmd": "call", "object": "Player", "op": "SubstractHealth", "arg": 5})");
    dumpAt("6.7");                                                              // 5 hit
    line(R"({"at": 6.8, "cmd": "call", "object": "Player", "op": "SubstractHealth", "arg": 50})");
    line(R"({"at": 6.9, "cmd": "key", "key": "LeftArrow", "state": "down"})");
    line(R"({"at": 7.0, "cmd": "key", "key": "Space", "state": "press"})");
    dumpAt("8.0");                                                              // 6 dead
    line(R"({"at": 8.1, "cmd": "quit"})");
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 7u);

    // Standing where the scene puts the player, full health on the HUD with its name.
    EXPECT_EQ(StateOf(d[0]), "IDLE");
    Vector3 p = PositionOf(d[0], "Player");
    EXPECT_NEAR(p.x, 4, 1e-3f);
    EXPECT_NEAR(p.y, 0, 0.02f);
    EXPECT_TRUE(Shows(d[0], "KAI"));
    EXPECT_FLOAT_EQ(FieldsOf(d[0], "UI/HUD/PlayerBar/Panel", "Slider")["value"].get<float>(), 1.0f);

    // Walking to screen right is world -X at the walking speed; the facing follows.
    EXPECT_EQ(StateOf(d[1]), "IDLE");
    Json move = FieldsOf(d[1], "Player", "PlayerMovement");
    EXPECT_EQ(move["currentDirection"], "Right");
    EXPECT_EQ(move["inputDirection"], Json::array({1.0, 0.0}));
    p = PositionOf(d[1], "Player");
    EXPECT_GT(4 - p.x, 2.5f);
    EXPECT_LT(4 - p.x, 3.3f);  // 3.2 units/s for at most a second
    EXPECT_NEAR(p.z, 0, 1e-3f);

    // Running, twice as fast.
    EXPECT_EQ(StateOf(d[2]), "RUN");
    const float ranFor = PositionOf(d[1], "Player").x - PositionOf(d[2], "Player").x;
    EXPECT_NEAR(ranFor, 6.5f, 0.4f);

    // A jump with the direction held: high in the air above the steps...
    EXPECT_EQ(StateOf(d[3]), "JUMPING");
    EXPECT_TRUE(FieldsOf(d[3], "Player", "PlayerMovement")["jumpInProgress"].get<bool>());
    EXPECT_GT(PositionOf(d[3], "Player").y, 1.5f);

    // ...and down on top of one of the steps, running on with Run and the direction still held.
    EXPECT_EQ(StateOf(d[4]), "RUN");
    EXPECT_FALSE(FieldsOf(d[4], "Player", "PlayerMovement")["jumpInProgress"].get<bool>());
    p = PositionOf(d[4], "Player");
    struct Top {
        float y, xMin, xMax;
    } const steps[] = {{0.5f, -8.7f, -7.3f}, {1.0f, -10.1f, -8.7f}, {1.5f, -11.5f, -10.1f}, {1.5f, -15.3f, -11.5f}};
    bool onStep = false;
    for (const Top& t : steps) onStep = onStep || (std::fabs(p.y - t.y) < 0.03f && p.x > t.xMin - 0.3f && p.x < t.xMax + 0.3f);
    EXPECT_TRUE(onStep) << p.x << ", " << p.y;

    // A hit of 5 shows on the bar.
    EXPECT_FLOAT_EQ(FieldsOf(d[5], "UI/HUD/PlayerBar/Panel", "Slider")["value"].get<float>(), 0.75f);
    // After the killing blow nothing moves the body any more.
    EXPECT_FLOAT_EQ(FieldsOf(d[6], "UI/HUD/PlayerBar/Panel", "Slider")["value"].get<float>(), 0.0f);
    Vector3 dead = PositionOf(d[6], "Player");
    Vector3 before = PositionOf(d[5], "Player");
    EXPECT_NEAR(dead.x, before.x, 0.02f);
    EXPECT_NEAR(dead.y, before.y, 0.02f);
    EXPECT_EQ(StateOf(d[6]), "IDLE");
}

TEST_F(StageRun, TheSameScriptTwiceGivesTheSameDumpsByteForByte) {
    // Walking both ways, running, jumps onto the steps and off them, hits down to death, with
    // every object and the moving parts' fields dumped twice a second.
    std::vector<std::pair<double, std::string>> lines = {{1.5, R"("cmd": "tap", "object": "UI/FarstScren/Play")"}};
    const std::pair<double, const char*> keys[] = {
        {2.5, R"("RightArrow", "state": "down")"}, {3.1, R"("LeftShift", "state": "down")"},
        {3.6, R"("Space", "state": "press")"},     {3.8, R"("LeftShift", "state": "up")"},
        {4.9, R"("Space", "state": "press")"},     {5.5, R"("RightArrow", "state": "up")"},
        {5.6, R"("LeftArrow", "state": "down")"},  {5.9, R"("Space", "state": "press")"},
        {6.8, R"("LeftArrow", "state": "up")"},    {6.9, R"("Space", "state": "press")"},
        {8.0, R"("RightArrow", "state": "down")"}, {8.7, R"("RightArrow", "state": "up")"},
    };
    for (const auto& [at, key] : keys) lines.push_back({at, std::string(R"("cmd": "key", "key": )") + key});
    for (double at : {4.5, 6.1, 7.1, 8.2})
        lines.push_back({at, R"("cmd": "call", "object": "Player", "op": "SubstractHealth", "arg": 4)"});
    for (int i = 1; i <= 19; ++i)
        lines.push_back({i * 0.5, R"("cmd": "dump", "objects": true, "components": )"
                                  R"(["PlayerMovement", "UnitState", "Rigidbody", "HealthSystem", "Animator", "Slider"])"});
    lines.push_back({9.6, R"("cmd": "quit")"});
    // Script lines run in file order: sort them by time, keeping the order of equal times.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string s;
    for (const auto& [at, text] : lines) s += "{\"at\": " + std::to_string(at) + ", " + text + "}\n";

    std::vector<Json> first = Run(s);
    const std::string once = run.output();
    run.ForgetSavedData();
    Run(s);
    const std::string twice = run.output();
    ASSERT_EQ(first.size(), 19u);
    // The run did move, jump and take damage, so the comparison covers them.
    float highest = 0, travelled = 0;
    for (const Json& d : first) {
        highest = std::max(highest, PositionOf(d, "Player").y);
        travelled = std::max(travelled, std::fabs(PositionOf(d, "Player").x - PositionOf(first[0], "Player").x));
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_GT(travelled, 5.0f);
    EXPECT_LT(FieldsOf(first.back(), "UI/HUD/PlayerBar/Panel", "Slider")["value"].get<float>(), 0.5f);
    EXPECT_EQ(once.size(), twice.size());
    EXPECT_TRUE(once == twice) << "the runs part at byte "
                               << std::mismatch(once.begin(), once.end(), twice.begin(), twice.end()).first - once.begin();
}

TEST_F(StageRun, RunningJumpsIntoTheEndWallLandOnlyOnTheFloor) {
    // Running at the left end wall (its face at x = 13.5, 3 m high) and tapping Jump fast,
    // over and over: every landing is on the street, nothing climbs the wall.
    std::string s = R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n";
    auto line = [&](const std::string& l) { s += l + "\n"; };
    line(R"({"at": 2.0, "cmd": "key", "key": "LeftArrow", "state": "down"})");
    line(R"({"at": 2.0, "cmd": "key", "key": "LeftShift", "state": "down"})");
    char buf[200];
    for (int i = 0; i < 60; ++i) {
        const float at = 3.0f + 0.1f * static_cast<float>(i);
        std::snprintf(buf, sizeof buf, R"({"at": %.2f, "cmd": "key", "key": "Space", "state": "press"})", at);
        line(buf);
        std::snprintf(buf, sizeof buf, R"({"cmd": "dump", "objects": ["Player"], "components": ["UnitState", "PlayerMovement"], "at": %.2f})", at + 0.05f);
        line(buf);
    }
    line(R"({"at": 10.0, "cmd": "dump", "objects": ["Player"], "components": ["UnitState", "PlayerMovement"]})");
    line(R"({"at": 10.1, "cmd": "quit"})");
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 61u);
    int landings = 0;
    bool wasJumping = false;
    for (const Json& dump : d) {
        const Vector3 p = PositionOf(dump, "Player");
        EXPECT_LT(p.x, 13.5f) << dump["time"];   // never into or over the wall
        EXPECT_LT(p.y, 2.6f) << dump["time"];    // no higher than a jump from the street
        EXPECT_GT(p.y, -0.02f) << dump["time"];  // never out of the world
        const bool jumping = FieldsOf(dump, "Player", "PlayerMovement")["jumpInProgress"].get<bool>();
        if (!jumping) {
            EXPECT_NEAR(p.y, 0, 0.02f) << dump["time"];  // between jumps: on the street, not the wall
        }
        landings += wasJumping && !jumping ? 1 : 0;
        wasJumping = jumping;
    }
    EXPECT_GT(landings, 0);
    const Vector3 end = PositionOf(d.back(), "Player");
    EXPECT_NEAR(end.y, 0, 0.02f);
    EXPECT_GT(end.x, 12.5f);  // it did reach the wall
}

TEST_F(StageRun, AJumpTappedBetweenTwoFramesStillJumps) {
    std::string s = R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n"
                    R"({"at": 2.5, "cmd": "key", "key": "Space", "state": "down"})" "\n"
                    R"({"at": 2.5, "cmd": "key", "key": "Space", "state": "up"})" "\n"
                    R"({"at": 2.8, "cmd": "dump", "objects": ["Player"], "components": ["UnitState"]})" "\n"
                    R"({"at": 2.9, "cmd": "quit"})" "\n";
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(StateOf(d[0]), "JUMPING");
    EXPECT_GT(PositionOf(d[0], "Player").y, 0.5f);
}

namespace {

// Where a world point lands on the screen of the game camera in a dump, as fractions of the
// screen from the bottom left; the view rotation is the follow's fixed one.
Vector2 OnScreen(const Json& dump, Vector3 point) {
    const Json camera = FieldsOf(dump, "GameCamera/Main Camera", "Camera");
    const Json follow = FieldsOf(dump, "GameCamera", "CameraFollow");
    const Quaternion view = game::CameraFollow::ViewRotation(follow["viewAngle"].get<float>());
    const Vector3 d = point - PositionOf(dump, "GameCamera/Main Camera");
    const float depth = Vector3::Dot(d, view * Vector3::forward());
    const float halfHeight = depth * std::tan(camera["fieldOfView"].get<float>() * Mathf::Deg2Rad / 2);
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    return {0.5f + Vector3::Dot(d, view * Vector3::right()) / (2 * halfWidth),
            0.5f + Vector3::Dot(d, view * Vector3::up()) / (2 * halfHeight)};
}

}  // namespace

TEST_F(StageRun, AtBothEndWallsThePlayerStaysOnScreenAndClearOfTheThumbStick) {
    // Along the front of the street (clear of the props) to the left wall, turning there, then
    // all the way to the right wall, turning again; the framing is looked at on the way.
    std::string s = R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"})" "\n";
    auto line = [&](const std::string& l) { s += l + "\n"; };
    auto dumpAt = [&](const char* at) {
        line(std::string(R"({"cmd": "dump", "objects": ["Player", "GameCamera"], "components": ["Camera", "CameraFollow", "PlayerMovement"], "at": )") + at + "}");
    };
    // The street's enemies are dismissed first: this run is about the framing, not a fight.
    for (const char* enemy : {"Brawler", "Kicker", "Bruiser", "Counter", "Boss"})
        line(std::string(R"({"at": 1.0, "cmd": "call", "object": "Enemies/)") + enemy + R"(", "op": "Death"})");
    line(R"({"at": 2.0, "cmd": "key", "key": "DownArrow", "state": "down"})");
    line(R"({"at": 3.1, "cmd": "key", "key": "DownArrow", "state": "up"})");
    line(R"({"at": 3.2, "cmd": "key", "key": "LeftArrow", "state": "down"})");
    line(R"({"at": 3.2, "cmd": "key", "key": "LeftShift", "state": "down"})");
    dumpAt("5.5");  // 0 at the left wall, facing it
    line(R"({"at": 5.6, "cmd": "key", "key": "LeftArrow", "state": "up"})");
    line(R"({"at": 5.7, "cmd": "key", "key": "RightArrow", "state": "press"})");
    dumpAt("6.7");  // 1 at the left wall, facing away
    line(R"({"at": 6.8, "cmd": "key", "key": "RightArrow", "state": "down"})");
    dumpAt("10.0");  // 2 running right
    dumpAt("17.5");  // 3 at the right wall, facing it
    line(R"({"at": 17.6, "cmd": "key", "key": "RightArrow", "state": "up"})");
    line(R"({"at": 17.7, "cmd": "key", "key": "LeftArrow", "state": "press"})");
    dumpAt("18.7");  // 4 at the right wall, facing away
    line(R"({"at": 18.8, "cmd": "quit"})");
    std::vector<Json> d = Run(s);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_GT(PositionOf(d[0], "Player").x, 12.8f);
    EXPECT_GT(PositionOf(d[1], "Player").x, 12.3f);
    EXPECT_LT(PositionOf(d[3], "Player").x, -52.8f);
    EXPECT_LT(PositionOf(d[4], "Player").x, -52.3f);
    EXPECT_EQ(FieldsOf(d[0], "Player", "PlayerMovement")["currentDirection"], "Left");
    EXPECT_EQ(FieldsOf(d[1], "Player", "PlayerMovement")["currentDirection"], "Right");
    EXPECT_EQ(FieldsOf(d[4], "Player", "PlayerMovement")["currentDirection"], "Left");

    // The thumb stick's square on the 1280x720 screen, from the bottom left.
    const float stickLeft = 40 / 1280.0f, stickRight = 320 / 1280.0f, stickBottom = 40 / 720.0f, stickTop = 320 / 720.0f;
    for (const Json& dump : d) {
        SCOPED_TRACE(dump["time"].dump());
        const Vector3 p = PositionOf(dump, "Player");
        float left = 1, right = 0, bottom = 1, top = 0;
        for (float dx : {-0.35f, 0.35f})
            for (float dy : {0.0f, 1.8f}) {
                const Vector2 c = OnScreen(dump, p + Vector3{dx, dy, 0});
                left = std::min(left, c.x);
                right = std::max(right, c.x);
                bottom = std::min(bottom, c.y);
                top = std::max(top, c.y);
            }
        EXPECT_GT(left, 0.02f);
        EXPECT_LT(right, 0.98f);
        EXPECT_GT(bottom, 0.02f);
        EXPECT_LT(top, 0.98f);
        const bool underStick = left < stickRight && right > stickLeft && bottom < stickTop && top > stickBottom;
        EXPECT_FALSE(underStick) << "player from " << left << " to " << right;
        // About a quarter of the screen's height: the view is wide enough for the enemies that
        // close in from either side to stay in the clear middle band, above the buttons.
        EXPECT_GT(top - bottom, 0.22f);
        EXPECT_LT(top - bottom, 0.4f);
    }
}

// The game answers from its first frame on: nothing on the start screen (its fade-in, sounds
// still being made) holds up a press of PLAY in the very next frame.
TEST_F(StageRun, PlayAnswersInTheFrameAfterTheFirst) {
    for (const char* how : {R"("cmd": "tap", "object": "UI/FarstScren/Play")", R"("cmd": "key", "key": "Return")"}) {
        SCOPED_TRACE(how);
        std::vector<Json> d = Run(std::string(R"({"at": 0.01, )") + how + "}\n" +
                                  R"({"at": 0.1, "cmd": "dump"})" "\n" R"({"at": 0.1, "cmd": "quit"})" "\n");
        ASSERT_EQ(d.size(), 1u);
        EXPECT_TRUE(Shows(d[0], "PUNCH")) << d[0]["ui"];
        EXPECT_FALSE(Shows(d[0], "PLAY")) << d[0]["ui"];
    }
}
