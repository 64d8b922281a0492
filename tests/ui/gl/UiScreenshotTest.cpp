// A UI scene played in an offscreen window at a phone-like size, pressed by a script and
// screenshot: the pixels must show each element where the canvas scaling puts it, the pressed
// tint, a faded group and a mask's clip.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../../render/PinGlDrivers.h"
#include "platform/app/window/WindowedRunner.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;
};

const char* const kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 1}], "children": [
    {"name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#FFFFFF", "raycastTarget": false}]},
    {"name": "Red", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [40, 40], "sizeDelta": [200, 100]},
      {"type": "Image", "color": "#FF0000"}]},
    {"name": "Blue", "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
       "anchoredPosition": [-40, -40], "sizeDelta": [200, 100]},
      {"type": "Image", "color": "#0000FF"},
      {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Faded", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 100]},
      {"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "Green", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00FF00"}]}]},
    {"name": "View", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
       "anchoredPosition": [40, 0], "sizeDelta": [100, 100]},
      {"type": "RectMask"}],
     "children": [{"name": "Overflow", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
       "anchoredPosition": [0, 0], "sizeDelta": [300, 60]},
      {"type": "Image", "color": "#000000"}]}]}]}]})";

TEST(UiScreenshot, ElementsLandWhereTheCanvasPutsThem) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    test::PinGlDrivers();
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("ui-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets" / "scenes");
    std::ofstream(dir / "assets" / "scenes" / "UiShot.json") << kScene;
    const std::string shot = (dir / "ui.png").string();
    std::ofstream(dir / "script.jsonl") << R"({"at": 0.1, "cmd": "press", "object": "UI/Blue"})" "\n"
                                        << R"({"at": 0.3, "cmd": "screenshot", "file": ")" << shot << "\"}\n"
                                        << R"({"at": 0.4, "cmd": "release", "object": "UI/Blue"})" "\n"
                                        << R"({"at": 0.5, "cmd": "quit"})" "\n";
    Options o;
    o.scene = "UiShot";
    o.assetsDir = (dir / "assets").string();
    o.scriptPath = (dir / "script.jsonl").string();
    o.dataDir = (dir / "data").string();
    o.windowWidth = 1920;
    o.windowHeight = 1080;
    o.quiet = true;
    int code = RunWindowed(o);
    if (code != 0 && !fs::exists(shot)) GTEST_SKIP() << "no GL window here";
    ASSERT_EQ(code, 0);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot at " << shot;
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    // Canvas units to image pixels: 1.5 per unit (1080 / 720), origin bottom-left.
    auto at = [&](float ux, float uy) {
        int x = static_cast<int>(ux * 1.5f), y = h - 1 - static_cast<int>(uy * 1.5f);
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    const float W = 1920 / 1.5f, H = 720;  // the canvas: 1280 x 720 units

    Rgb red = at(40 + 100, 40 + 50);
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f);
    Rgb justOutsideRed = at(40 + 205, 40 + 50);
    EXPECT_GT(justOutsideRed.g, 0.9f);  // the white backdrop

    // Held down by the script: blue tinted by the pressed colour (half as bright).
    Rgb blue = at(W - 40 - 100, H - 40 - 50);
    EXPECT_LT(blue.r, 0.1f);
    EXPECT_GT(blue.b, 0.25f);
    EXPECT_LT(blue.b, 0.8f);

    // Green at half alpha over white: green stays full, red and blue come halfway down.
    Rgb faded = at(W / 2, H / 2);
    EXPECT_GT(faded.g, 0.9f);
    EXPECT_GT(faded.r, 0.2f);
    EXPECT_LT(faded.r, 0.9f);

    // The black bar shows inside its mask and not past it.
    Rgb inMask = at(40 + 50, H / 2);
    EXPECT_LT(inMask.r + inMask.g + inMask.b, 0.3f);
    Rgb pastMask = at(40 + 200, H / 2);
    EXPECT_GT(pastMask.r + pastMask.g + pastMask.b, 2.7f);

    stbi_image_free(px);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
