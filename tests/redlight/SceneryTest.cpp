/*
 * Checks the moving scenery of the red-light field: a doll that turns with the light, a marker
 * that spins and changes colour, and a train that runs to a target and starts over. Each test
 * loads a scene holding just the object in question, writes the light keys by hand where it needs
 * them, steps frames and reads back the transform or material. The doll answers to "redgreen3" and
 * the marker to "redgreen2", so setting the wrong key would leave the object as it was.
 */
#include <gtest/gtest.h>

#include "RedLightFixture.h"
#include "platform/render/MeshRenderer.h"
#include "game/redlight/DollRotate.h"
#include "game/redlight/Rotate.h"
#include "game/redlight/Trainmoving.h"

using namespace engine;
using namespace game;

namespace {

struct Scenery : game::testing::RedLightFixture {
    // Goes round BuildLevel, so no clock or indicator is in the scene to drive the light keys.
    bool Build(const std::string& objects) { return LoadScene("Scenery", "[" + objects + "]"); }
    float Yaw(const std::string& path) { return Find(path)->transform().eulerAngles().y; }
};

// Brings an angle into (-180, 180], so a yaw read as 270 compares equal to -90; -180 itself
// becomes 180.
float Wrapped(float deg) {
    while (deg > 180) deg -= 360;
    while (deg <= -180) deg += 360;
    return deg;
}

}  // namespace

// The doll turns only on "redgreen3" 3 (towards the field, yaw 90) and 1 (away, yaw -90).
TEST_F(Scenery, TheDollTurnsOnThreeAndOneOnly) {
    struct Case {
        int key;
        float yawAfter;  // from yaw 0, one 1/60 s frame at 200 degrees per second
    } cases[] = {{3, 200.0f / 60}, {1, -200.0f / 60}, {0, 0}, {2, 0}, {4, 0}, {500, 0}};
    for (const Case& c : cases) {
        // A fresh scene for each case puts the doll back at yaw 0, so one frame's turn is the
        // whole reading: 200 / 60 = 3.33 degrees.
        ASSERT_TRUE(Build(R"({"name": "Doll", "components": [{"type": "DollRotate"}]})"));
        prefs().SetInt("redgreen3", c.key);
        Step();
        EXPECT_NEAR(Wrapped(Yaw("Doll")), c.yawAfter, 0.01f) << c.key;
    }
}

TEST_F(Scenery, TheDollFacesTheFieldWithinAHalfTurnsTimeAndStaysThere) {
    ASSERT_TRUE(Build(R"({"name": "Doll", "rotation": [0, -90, 0], "components": [{"type": "DollRotate"}]})"));
    prefs().SetInt("redgreen3", 3);
    // The half turn from -90 to 90 takes 180 / 200 = 0.9 s: after 0.85 s the yaw is about 80, and
    // by 0.95 s it must have stopped at 90 without overshooting.
    StepSeconds(0.85f);
    EXPECT_LT(Wrapped(Yaw("Doll")), 89.0f);
    StepSeconds(0.1f);
    EXPECT_NEAR(Wrapped(Yaw("Doll")), 90.0f, 0.01f);
    StepSeconds(1.0f);
    EXPECT_NEAR(Wrapped(Yaw("Doll")), 90.0f, 0.01f);
    prefs().SetInt("redgreen3", 1);
    StepSeconds(0.95f);
    EXPECT_NEAR(Wrapped(Yaw("Doll")), -90.0f, 0.01f);
    // With the time scale at 0 the frames still run but the turn gets no time, so the new key
    // alone must not move the doll.
    world->time.timeScale = 0;
    prefs().SetInt("redgreen3", 3);
    Step(30);
    EXPECT_NEAR(Wrapped(Yaw("Doll")), -90.0f, 0.01f);
}

TEST_F(Scenery, TheMarkerSpinsAndTakesTheLightsColour) {
    ASSERT_TRUE(Build(R"({"name": "Marker", "components": [{"type": "Rotate", "humanRenderMesh": {"ref": "mesh"}}],
        "children": [{"name": "Mesh", "id": "mesh", "components": [{"type": "MeshRenderer"}]}]})"));
    Step();
    MeshRenderer& mesh = *Find("Marker/Mesh")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh.material().GetColor(), Color::green());
    prefs().SetInt("redgreen2", 4);
    Step();
    EXPECT_EQ(mesh.material().GetColor(), Color::red());
    prefs().SetInt("redgreen2", 3);  // another group's red value: no change
    Step();
    EXPECT_EQ(mesh.material().GetColor(), Color::red());
    prefs().SetInt("redgreen2", 1);
    StepSeconds(0.5f);
    EXPECT_EQ(mesh.material().GetColor(), Color::green());
    // Three single frames and half a second make 0.55 s, so 55 degrees at 100 a second; the colour
    // changes must not disturb the spin.
    EXPECT_NEAR(Wrapped(Yaw("Marker")), 100.0f * (0.5f + 3.0f / 60), 0.05f);
}

TEST_F(Scenery, AMarkerWithoutRendererIsReportedOnceAndSpins) {
    ASSERT_TRUE(Build(R"({"name": "Marker", "components": [{"type": "Rotate", "humanRenderMesh": {"ref": "mesh"}}],
        "children": [{"name": "Mesh", "id": "mesh"}]})"));
    prefs().SetInt("redgreen2", 4);
    // Ten frames on the red value give a repeated report the chance to show up.
    Step(10);
    size_t lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("no MeshRenderer") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_GT(Wrapped(Yaw("Marker")), 10.0f);
}

TEST_F(Scenery, TheTrainRunsToItsTargetAndJumpsBack) {
    struct Case {
        float speed, targetX;
        int frames;
        float x;  // after the frames
    } cases[] = {
        {8, 3, 20, 2.5f},    // on its way, 1/8 unit a frame
        {8, 3, 24, 0.0f},    // arrived in the 24th frame and jumped back
        {8, 3, 25, 0.125f},  // and runs again
        {1000, 3, 1, 0.0f},  // one step reaches the target: back in the same frame
        {8, 0, 10, 0.0f},    // a target where it starts: it stands
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(R"({"name": "End", "id": "end", "position": [)" + std::to_string(c.targetX) + R"(, 0, 0]},
            {"name": "Train", "components": [{"type": "Trainmoving", "speed": )" + std::to_string(c.speed) +
                          R"(, "target": {"ref": "end"}}]})"));
        // 1/64 s is exact in binary, so 24 steps of 0.125 add up to exactly 3 and the arrival
        // frame does not hang on rounding.
        Step(c.frames, 1.0f / 64);
        EXPECT_NEAR(Find("Train")->transform().position().x, c.x, 1e-3f) << c.speed << " " << c.frames;
    }
}
