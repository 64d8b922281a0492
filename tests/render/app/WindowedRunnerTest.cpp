#include <gtest/gtest.h>


#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../PinGlDrivers.h"
#include "platform/app/window/WindowedRunner.h"
#include "platform/core/Math.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;
};

// The demo scene played in a window (offscreen), with an automation script that takes a
// screenshot and quits: the PNG must show the sky, the ground and the red crate where the
// scene puts them.
TEST(WindowedRunner, PlaysTheDemoSceneAndScreenshotsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    test::PinGlDrivers();
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("runner-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string shot = (dir / "demo.png").string();
    std::ofstream(dir / "script.jsonl") << "{\"at\": 0.2, \"cmd\": \"screenshot\", \"file\": \"" << shot << "\"}\n"
                                        << "{\"at\": 0.25, \"cmd\": \"quit\"}\n";
    Options o;
    o.scene = "RenderDemo";
    o.scriptPath = (dir / "script.jsonl").string();
    o.dataDir = (dir / "data").string();
    o.quiet = true;
    ASSERT_EQ(RunWindowed(o), 0);
    EXPECT_GT(LastStartupMilliseconds(), 0);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot at " << shot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    auto at = [&](float fx, float fy) {
        const unsigned char* p = px + (static_cast<size_t>(fy * h) * w + static_cast<size_t>(fx * w)) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    // Where the scene's objects land: the camera at (0, 3.4, -8.2) pitched down 15 degrees with
    // a 55 degree field of view.
    auto project = [&](Vector3 p) {
        Matrix4x4 view = Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::Euler(15, 0, 0))) *
                         Matrix4x4::Translate({0, -3.4f, 8.2f});
        Vector3 ndc = (Matrix4x4::Perspective(55, 1280.0f / 720.0f, 0.3f, 1000) * view).MultiplyPoint(p);
        return std::pair<float, float>{ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
    };
    // The top of the sky between the UI panels, averaged over a row: blue, with white clouds.
    Rgb sky{0, 0, 0};
    const int samples = 64;
    for (int i = 0; i < samples; ++i) {
        Rgb c = at(0.45f + 0.33f * static_cast<float>(i) / samples, 0.01f);
        sky = {sky.r + c.r / samples, sky.g + c.g / samples, sky.b + c.b / samples};
    }
    EXPECT_GT(sky.b, sky.r + 0.08f);
    EXPECT_GT(sky.b, 0.75f);
    Rgb ground = at(0.7f, 0.95f);
    EXPECT_GT(ground.g, ground.r + 0.1f);
    EXPECT_GT(ground.g, ground.b + 0.1f);
    auto [cx, cy] = project({-3.2f, 0.75f, 0.5f});
    Rgb crate = at(cx, cy);
    EXPECT_GT(crate.r, 0.6f);
    EXPECT_GT(crate.r, crate.g + 0.25f);
    EXPECT_GT(crate.r, crate.b + 0.3f);
    auto [bx, by] = project({3.0f, 1.1f, 0.2f});
    Rgb ball = at(bx, by);
    EXPECT_GT(ball.b, ball.r + 0.3f);
    stbi_image_free(px);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
