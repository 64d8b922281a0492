// Canvas scaling and rectangle layout for the window and phone sizes the game meets.

#include <cmath>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/RectTransformUtility.h"

using namespace uitest;

namespace {

struct ScreenCase {
    int w, h;
};
const ScreenCase kScreens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {720, 1280}};

Rect WorldRect(GameObject* go) {
    Vector3 c[4];
    static_cast<RectTransform&>(go->transform()).GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void ExpectRect(Rect got, Rect want, const std::string& what) {
    const float tol = 1e-3f * std::max(1.0f, std::max(std::fabs(want.width), std::fabs(want.height)));
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.width, want.width, tol) << what;
    EXPECT_NEAR(got.height, want.height, tol) << what;
}

}  // namespace

TEST_F(UiTest, CanvasScalesFromItsReferenceByTheMatchFactor) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    for (const ScreenCase& s : kScreens) {
        for (float match : {0.0f, 0.5f, 1.0f}) {
            SetScreen(s.w, s.h);
            canvas->matchWidthOrHeight = match;
            Frame();
            float byWidth = s.w / 1280.0f, byHeight = s.h / 720.0f;
            // Width and height ratios blend in log space: halfway is their geometric mean.
            float want = match == 0 ? byWidth : match == 1 ? byHeight : std::sqrt(byWidth * byHeight);
            std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " match " + std::to_string(match);
            EXPECT_NEAR(canvas->scaleFactor(), want, 1e-4f) << what;
            EXPECT_NEAR(canvas->size().x, s.w / want, 1e-2f) << what;
            EXPECT_NEAR(canvas->size().y, s.h / want, 1e-2f) << what;
            // The canvas covers the screen exactly, whatever its size in canvas units.
            ExpectRect(WorldRect(go), {0, 0, float(s.w), float(s.h)}, what);
        }
    }
    // The matched side keeps its reference length.
    SetScreen(2340, 1080);
    canvas->matchWidthOrHeight = 1;
    Frame();
    EXPECT_NEAR(canvas->size().y, 720, 1e-3f);
    EXPECT_NEAR(canvas->size().x, 1560, 1e-2f);
}

// Fitting takes the smaller of the two ratios whatever the match factor, so the canvas is at
// least as large as its reference on both sides: a landscape layout keeps its room in a tall
// window and on a 4:3 screen, and wide screens are matched by height as before.
TEST_F(UiTest, ACanvasThatFitsItsReferenceIsNeverSmallerThanIt) {
    GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<Canvas>();
    canvas->expandToFit = true;
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1}, {2340, 1080, 1.5f}, {720, 1280, 0.5625f}, {1024, 768, 0.8f}, {2560, 720, 1}};
    for (const Case& c : cases) {
        for (float match : {0.0f, 1.0f}) {
            SetScreen(c.w, c.h);
            canvas->matchWidthOrHeight = match;
            Frame();
            const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(match);
            EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
            EXPECT_GE(canvas->size().x, 1280 - 1e-2f) << what;
            EXPECT_GE(canvas->size().y, 720 - 1e-2f) << what;
            ExpectRect(WorldRect(go), {0, 0, float(c.w), float(c.h)}, what);
        }
    }
    // Switching the fit on lays the canvas out again.
    SetScreen(720, 1280);
    canvas->expandToFit = false;
    Frame();
    EXPECT_NEAR(canvas->size().x, 405, 1e-2f);
    canvas->expandToFit = true;
    Frame();
    EXPECT_NEAR(canvas->size().x, 1280, 1e-2f);
}

TEST_F(UiTest, ACanvasOnAPlainObjectGetsARectangleOverTheScreen) {
    GameObject* go = world.CreateGameObject("Plain");
    go->AddComponent<Canvas>();
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    ASSERT_NE(rt, nullptr);
    SetScreen(1920, 1080);
    Frame();
    ExpectRect(WorldRect(go), {0, 0, 1920, 1080}, "plain");
}

TEST_F(UiTest, DegenerateScreensAndReferencesScaleOneToOne) {
    EXPECT_EQ(Canvas::ScaleFor({0, 720}, {1280, 720}, 1), 1.0f);
    EXPECT_EQ(Canvas::ScaleFor({1280, 720}, {0, 0}, 0.5f), 1.0f);
    EXPECT_EQ(Canvas::ScaleFor({1280, 720}, {1280, NAN}, 0.5f), 1.0f);
    // An out-of-range factor is clamped, not extrapolated.
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, {1280, 720}, 7), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, {1280, 720}, -3), 2.0f);
}

TEST_F(UiTest, AnchoredElementsFollowTheirCornersOnEveryScreen) {
    GameObject* canvas = MakeCanvas();
    // Top-right badge, bottom-centre bar, full-screen inset panel, left-middle stick.
    GameObject* badge = MakeRect("Badge", canvas, {-20, -20}, {200, 100}, {1, 1}, {1, 1});
    GameObject* bar = MakeRect("Bar", canvas, {0, 30}, {600, 40}, {0.5f, 0}, {0.5f, 0});
    GameObject* panel = MakeRect("Panel", canvas, {}, {-40, -40});
    Rt(panel).SetAnchors({0, 0}, {1, 1});
    GameObject* stick = MakeRect("Stick", canvas, {150, 0}, {160, 160}, {0, 0.5f});
    for (const ScreenCase& s : kScreens) {
        SetScreen(s.w, s.h);
        Frame();
        float k = canvas->GetComponent<Canvas>()->scaleFactor();
        float W = float(s.w), H = float(s.h);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        ExpectRect(WorldRect(badge), {W - 220 * k, H - 120 * k, 200 * k, 100 * k}, "badge " + at);
        ExpectRect(WorldRect(bar), {W / 2 - 300 * k, 30 * k, 600 * k, 40 * k}, "bar " + at);
        ExpectRect(WorldRect(panel), {20 * k, 20 * k, W - 40 * k, H - 40 * k}, "panel " + at);
        ExpectRect(WorldRect(stick), {70 * k, H / 2 - 80 * k, 160 * k, 160 * k}, "stick " + at);
        EXPECT_NEAR(Rt(panel).size().x, W / k - 40, 1e-2f) << at;
        // In canvas units the badge keeps its size and its distance from the corner.
        Vector2 cs = canvas->GetComponent<Canvas>()->size();
        ExpectRect(Rt(badge).CanvasRect(), {cs.x - 220, cs.y - 120, 200, 100}, "badge in canvas units " + at);
    }
}

TEST_F(UiTest, ChildrenAreLaidOutInTheirParentsRectangleWithPivotScaleAndRotation) {
    GameObject* canvas = MakeCanvas();
    Frame();
    GameObject* panel = MakeRect("Panel", canvas, {100, 50}, {400, 200}, {0.5f, 0.5f}, {0, 0});
    // Stretches over the right half of the panel, 10 units in from its edges.
    GameObject* half = MakeRect("Half", panel, {}, {-20, -20});
    Rt(half).SetAnchors({0.5f, 0}, {1, 1});
    ExpectRect(WorldRect(half), {740 + 200 + 10, 410 + 10, 180, 180}, "half");
    EXPECT_EQ(Rt(half).rect(), (Rect{-90, -90, 180, 180}));

    // Scaling the panel about its pivot (its bottom-left corner) scales the child with it.
    Rt(panel).SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(WorldRect(half), {740 + 100 + 5, 410 + 5, 90, 90}, "half, panel scaled");

    // A quarter turn counter-clockwise about the pivot: the child's bottom-left corner lands at
    // the panel's pivot + (-(y), x) of its unrotated offset.
    Rt(panel).SetLocalScale({1, 1, 1});
    Rt(panel).SetLocalEulerAngles({0, 0, 90});
    Vector3 c[4];
    Rt(half).GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 740 - 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 410 + 210, 1e-3f);
}

TEST_F(UiTest, ChangedValuesRebuildTheSubtreeAtOnce) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, {}, {400, 200});
    GameObject* fill = MakeRect("Fill", panel, {}, {});
    Rt(fill).SetAnchors({0, 0}, {0.5f, 1});
    Rect before = WorldRect(fill);
    EXPECT_NEAR(before.width, 200, 1e-3f);

    Rt(panel).SetSizeDelta({600, 200});  // the stretched child follows without a frame passing
    EXPECT_NEAR(WorldRect(fill).width, 300, 1e-3f);
    EXPECT_NEAR(WorldRect(fill).x, 640 - 300, 1e-3f);
    Rt(panel).SetPivot({0, 0});
    EXPECT_NEAR(WorldRect(fill).x, 640, 1e-3f);
    Rt(fill).SetSizeWithCurrentAnchors(0, 100);  // narrower about its centre
    EXPECT_NEAR(WorldRect(fill).width, 100, 1e-3f);
    EXPECT_NEAR(WorldRect(fill).x, 640 + 100, 1e-3f);
    EXPECT_NEAR(Rt(fill).sizeDelta().x, -200, 1e-3f);

    // A new screen size reaches the elements at the next frame's layout.
    SetScreen(1920, 1080);
    Frame();
    EXPECT_NEAR(WorldRect(fill).width, 150, 1e-3f);
    EXPECT_NEAR(WorldRect(fill).x, 960 + 150, 1e-3f);
}

TEST_F(UiTest, MovingThroughThePlainTransformUpdatesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    SetScreen(1920, 1080);
    Frame();
    GameObject* stick = MakeRect("Stick", canvas, {200, 200}, {160, 160}, {0, 0});
    GameObject* knob = MakeRect("Knob", canvas, {0, 0}, {60, 60});

    // World positions are screen pixels: put the knob's pivot at a touch point.
    Rt(knob).SetPosition({500, 400, 0});
    EXPECT_NEAR(Rt(knob).anchoredPosition().x, (500 - 960) / 1.5f, 1e-3f);
    EXPECT_NEAR(Rt(knob).anchoredPosition().y, (400 - 540) / 1.5f, 1e-3f);

    // Re-parenting keeps the world position and re-expresses it from the new anchor.
    Vector3 world = Rt(knob).position();
    Rt(knob).SetParent(&Rt(stick));
    EXPECT_NEAR(Rt(knob).position().x, world.x, 1e-3f);
    EXPECT_NEAR(Rt(knob).position().y, world.y, 1e-3f);
    Vector2 stickCentre{200 * 1.5f, 200 * 1.5f};
    EXPECT_NEAR(Rt(knob).anchoredPosition().x, (500 - stickCentre.x) / 1.5f, 1e-3f);
    EXPECT_NEAR(Rt(knob).anchoredPosition().y, (400 - stickCentre.y) / 1.5f, 1e-3f);

    // And the layout pass of later frames keeps it there.
    Frame();
    EXPECT_NEAR(Rt(knob).position().x, 500, 1e-3f);
    Rt(knob).SetAnchoredPosition({40, 0});
    EXPECT_NEAR(Rt(knob).position().x, stickCentre.x + 60, 1e-3f);
    EXPECT_NEAR(Rt(knob).position().y, stickCentre.y, 1e-3f);
}

TEST_F(UiTest, ScreenPointsConvertToRectangleSpace) {
    GameObject* canvas = MakeCanvas();
    SetScreen(1920, 1080);
    Frame();
    GameObject* box = MakeRect("Box", canvas, {0, 0}, {200, 100}, {0.5f, 0.5f}, {0, 0});
    using namespace RectTransformUtility;
    Vector2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rt(box), {960 + 30, 540 + 15}, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    EXPECT_TRUE(RectangleContainsScreenPoint(Rt(box), {960, 540}));            // corner
    EXPECT_TRUE(RectangleContainsScreenPoint(Rt(box), {960 + 300, 540 + 150}));  // far corner
    EXPECT_FALSE(RectangleContainsScreenPoint(Rt(box), {960 + 301, 540}));
    EXPECT_FALSE(RectangleContainsScreenPoint(Rt(box), {959, 545}));

    // A zero Z scale (list items are squashed that way) still converts.
    Rt(box).SetLocalScale({2, 2, 0});
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rt(box), {960 + 30, 540 + 15}, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);

    // Seen edge-on (turned a quarter about Y) the plane meets no screen line: conversion fails
    // and leaves the output alone.
    Rt(box).SetLocalScale({1, 1, 1});
    Rt(box).SetLocalEulerAngles({0, 90, 0});
    local = {7, 7};
    EXPECT_FALSE(ScreenPointToLocalPointInRectangle(Rt(box), {960, 540}, local));
    EXPECT_EQ(local, (Vector2{7, 7}));
    Vector3 w{1, 2, 3};
    EXPECT_FALSE(ScreenPointToWorldPointInRectangle(Rt(box), {960, 540}, w));
    EXPECT_FALSE(RectangleContainsScreenPoint(Rt(box), {960, 540}));

    // Tilted (not edge-on), the point is found on the tilted plane.
    Rt(box).SetLocalEulerAngles({0, 60, 0});
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(Rt(box), {960 + 15, 540 + 30}, local));
    EXPECT_NEAR(local.x, 20, 1e-2f);  // cos 60 halves the apparent width
    EXPECT_NEAR(local.y, 20, 1e-2f);
}

TEST_F(UiTest, SceneFilesBuildCanvasesAndRectangles) {
    namespace fs = std::filesystem;
    fs::path file = fs::path(FB_TEST_BINARY_DIR) / ("ui-layout-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"objects": [
      {"name": "UI", "components": [
         {"type": "RectTransform"},
         {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0, "sortOrder": 3}],
       "children": [
         {"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "anchoredPosition": [-10, 10], "sizeDelta": [100, 50]},
            {"type": "Image", "color": "#FF000080", "shape": "RoundedRect", "cornerRadius": 8}]}]}]})";
    LoadReport report;
    SetScreen(2560, 1440);
    ASSERT_TRUE(LoadSceneFile(world, file.string(), &report));
    fs::remove(file);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
    GameObject* corner = world.Find("UI/Corner");
    ASSERT_NE(corner, nullptr);
    Frame();
    EXPECT_EQ(world.Find("UI")->GetComponent<Canvas>()->sortOrder, 3);
    ExpectRect(WorldRect(corner), {2560 - 220, 20, 200, 100}, "corner");
    auto* image = corner->GetComponent<Image>();
    EXPECT_EQ(image->shape, SpriteShape::RoundedRect);
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-3f);
}
