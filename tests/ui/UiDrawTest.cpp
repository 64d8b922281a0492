// What canvases hand the renderer: painter's order, alpha, clipping, sizes, and text measured
// through the renderer's own layout.

#include "UiTestSupport.h"
#include "platform/render/FontFace.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace uitest;

namespace {

// Fixture with one laid-out canvas, whose draw list the tests read back directly. At the starting
// screen size one canvas unit is one pixel and the canvas is 1280 by 720, so an element placed at
// {0, 0} is centred on (640, 360); the expected rectangles below are worked out from that point.
struct Draws : UiTest {
    GameObject* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        Frame();
    }
    // Collects the draws of one canvas, the fixture's own when c is null; c must carry a Canvas.
    // Each call fills a new UiCanvas, so a test can change an element and build again to see the
    // effect without running a frame. Keep the result in a variable when holding a reference to
    // one of its draws.
    UiCanvas Build(GameObject* c = nullptr) {
        UiCanvas out;
        ui().BuildDraws(*(c ? c : canvas)->GetComponent<Canvas>(), out);
        return out;
    }
    // Expects go to have an Image already, as objects from MakeImage do.
    Image* Paint(GameObject* go, Color c) {
        auto* img = go->GetComponent<Image>();
        img->color = c;
        return img;
    }
    // The size is the box that wrapping, best fit and masking work against, not the size of the
    // text itself.
    Text* Label(const std::string& name, GameObject* parent, const std::string& text, Vector2 size) {
        GameObject* go = MakeRect(name, parent, {}, size);
        auto* t = go->AddComponent<Text>();
        t->text = text;
        return t;
    }
};

// Guards the tests that measure glyphs: they dereference a font face, so they skip when no fonts
// are loaded.
bool FontsPresent() { return DefaultFonts()->loaded(); }

}  // namespace

// The order is depth first: a parent, then its whole subtree, then the next sibling. B therefore
// comes fourth, after A, A1 and A1x, and paints over them where they overlap.
TEST_F(Draws, CanvasesDrawInHierarchyOrderParentsFirst) {
    GameObject* a = MakeImage("A", canvas, {-100, 0}, {100, 100});
    GameObject* a1 = MakeImage("A1", a, {0, 0}, {50, 50});
    MakeImage("A1x", a1, {0, 0}, {10, 10});
    GameObject* b = MakeImage("B", canvas, {100, 0}, {100, 100});
    Paint(a, {1, 0, 0, 1});
    Paint(b, {0, 0, 1, 1});
    UiCanvas out = Build();
    ASSERT_EQ(out.draws.size(), 4u);
    EXPECT_EQ(out.size, (Vector2{1280, 720}));
    EXPECT_EQ(out.draws[0].color, (Color{1, 0, 0, 1}));
    // A's centre is 640 - 100 = 540 across and 360 up; taking off half its size gives the corner
    // (490, 310).
    EXPECT_EQ(out.draws[0].rect, (Rect{490, 310, 100, 100}));  // canvas pixels, origin bottom-left
    EXPECT_EQ(out.draws[1].rect, (Rect{515, 335, 50, 50}));
    EXPECT_EQ(out.draws[2].rect, (Rect{535, 355, 10, 10}));
    EXPECT_EQ(out.draws[3].color, (Color{0, 0, 1, 1}));
    // Reordering siblings reorders the draws.
    Rt(b).SetAsFirstSibling();
    EXPECT_EQ(Build().draws[0].color, (Color{0, 0, 1, 1}));
}

// Separates what hides a subtree (an inactive object, a group with zero alpha) from what hides one
// graphic (a disabled Image, a transparent colour).
TEST_F(Draws, InactiveDisabledAndFadedOutElementsDrawNothing) {
    GameObject* a = MakeImage("A", canvas, {}, {100, 100});
    GameObject* child = MakeImage("Child", a, {}, {10, 10});
    GameObject* b = MakeImage("B", canvas, {}, {100, 100});
    a->SetActive(false);  // with its child
    b->GetComponent<Image>()->SetEnabled(false);
    EXPECT_TRUE(Build().draws.empty());
    a->SetActive(true);
    a->GetComponent<Image>()->color.a = 0;  // invisible, but its child still draws
    // B's Image is still disabled, so the one draw left is Child, recognised by its width of 10.
    ASSERT_EQ(Build().draws.size(), 1u);
    EXPECT_EQ(Build().draws[0].rect.width, 10);
    a->AddComponent<CanvasGroup>()->alpha = 0;  // a faded-out group hides its whole subtree
    EXPECT_TRUE(Build().draws.empty());
    (void)child;
}

// Neither group object has a graphic, so only Img draws, with alpha 0.5 * 0.5 * 0.8 = 0.2.
TEST_F(Draws, CanvasGroupAlphasMultiplyDownTheTree) {
    GameObject* screen = MakeRect("Screen", canvas, {}, {400, 400});
    screen->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* panel = MakeRect("Panel", screen, {}, {400, 400});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* img = MakeImage("Img", panel, {}, {10, 10});
    Paint(img, {1, 1, 1, 0.8f});
    UiCanvas out = Build();
    ASSERT_EQ(out.draws.size(), 1u);
    EXPECT_NEAR(out.draws[0].color.a, 0.2f, 1e-6f);
    EXPECT_EQ(out.draws[0].color.r, 1);  // only alpha fades
}

TEST_F(Draws, CanvasSizeAndPlacementFollowTheScreen) {
    SetScreen(2340, 1080);
    // Matching by height gives a scale of 1080 / 720 = 1.5, so the canvas is 2340 / 1.5 = 1560
    // units wide.
    canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1;
    Frame();
    MakeImage("Corner", canvas, {}, {100, 100});
    // Anchors and pivot all sit at the top right, so the image ends at the canvas corner and
    // starts at 1560 - 100 = 1460 and 720 - 100 = 620. Draws are in canvas units, not screen
    // pixels.
    Rt(world.Find("Canvas/Corner")).Set({1, 1}, {1, 1}, {1, 1}, {}, {100, 100});
    UiCanvas out = Build();
    EXPECT_NEAR(out.size.x, 1560, 1e-2f);
    EXPECT_NEAR(out.size.y, 720, 1e-3f);
    ASSERT_EQ(out.draws.size(), 1u);
    EXPECT_NEAR(out.draws[0].rect.x, 1460, 1e-2f);
    EXPECT_NEAR(out.draws[0].rect.y, 620, 1e-3f);
}

TEST_F(Draws, ScaleRotationAndShapeReachTheDraw) {
    GameObject* icon = MakeImage("Icon", canvas, {}, {100, 50});
    auto* img = icon->GetComponent<Image>();
    img->shape = SpriteShape::RoundedRect;
    img->cornerRadius = 10;
    Rt(icon).SetLocalScale({2, 2, 0});  // squashed in Z as list items are
    Rt(icon).SetLocalEulerAngles({0, 0, 30});
    UiCanvas out = Build();
    ASSERT_EQ(out.draws.size(), 1u);
    const UiDraw& d = out.draws[0];
    EXPECT_EQ(d.shape, SpriteShape::RoundedRect);
    // The draw's rectangle is the scaled but unrotated box; the angle travels separately in
    // rotationDeg. The corner radius scales too, from 10 to 20.
    EXPECT_NEAR(d.rect.width, 200, 1e-3f);
    EXPECT_NEAR(d.rect.height, 100, 1e-3f);
    EXPECT_NEAR(d.rect.center().x, 640, 1e-3f);
    EXPECT_NEAR(d.rect.center().y, 360, 1e-3f);
    EXPECT_NEAR(d.rotationDeg, 30, 1e-3f);
    EXPECT_NEAR(d.cornerRadius, 20, 1e-3f);
    // The shape keeps its square proportions inside the 200 by 100 box, so the height limits it
    // and the width drops to 100.
    img->preserveAspect = true;
    Rt(icon).SetLocalEulerAngles({});
    EXPECT_NEAR(Build().draws[0].rect.width, 100, 1e-3f);
}

// Uncut, the bar spans 540 to 740 across and 350 to 370 up. A quarter is 50 units of width or 5 of
// height. Origin 0 keeps the left or bottom end; origin 1 keeps the other, starting at 740 - 50 =
// 690 or 370 - 5 = 365.
TEST_F(Draws, FillAmountCutsTheShapeFromItsOrigin) {
    GameObject* bar = MakeImage("Bar", canvas, {}, {200, 20});
    auto* img = bar->GetComponent<Image>();
    struct Case {
        ImageFillMethod method;
        int origin;
        Rect want;
    };
    const Case cases[] = {
        {ImageFillMethod::Horizontal, 0, {540, 350, 50, 20}},
        {ImageFillMethod::Horizontal, 1, {690, 350, 50, 20}},
        {ImageFillMethod::Vertical, 0, {540, 350, 200, 5}},
        {ImageFillMethod::Vertical, 1, {540, 365, 200, 5}},
    };
    img->fillAmount = 0.25f;
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        ASSERT_EQ(Build().draws.size(), 1u);
        EXPECT_EQ(Build().draws[0].rect, c.want) << static_cast<int>(c.method) << " " << c.origin;
    }
    img->fillAmount = 0;
    EXPECT_TRUE(Build().draws.empty());
    // Not a number counts as empty, so no NaN rectangle reaches the draw list.
    img->fillAmount = NAN;
    EXPECT_TRUE(Build().draws.empty());
}

TEST_F(Draws, MasksClipWhatLiesBelowThem) {
    GameObject* view = MakeImage("View", canvas, {}, {200, 200});
    view->AddComponent<RectMask>();
    GameObject* inner = MakeRect("Inner", view, {}, {100, 100});
    inner->AddComponent<RectMask>();
    MakeImage("Item", inner, {0, 40}, {50, 50});  // sticks out of the inner mask's top
    GameObject* away = MakeImage("Away", inner, {0, 200}, {50, 50});  // wholly outside
    MakeImage("Child", away, {0, -200}, {10, 10});  // but its child is inside again
    UiCanvas out = Build();
    // View, Item and Child: Inner has no graphic, and Away spans 535 to 585 up while the inner
    // mask ends at 410.
    ASSERT_EQ(out.draws.size(), 3u);
    EXPECT_FALSE(out.draws[0].clipped);  // the mask's own graphic
    EXPECT_TRUE(out.draws[1].clipped);
    // Inner lies wholly within View, so the area common to both masks is Inner's own rectangle.
    EXPECT_EQ(out.draws[1].clip, (Rect{590, 310, 100, 100}));  // the inner (smaller) mask wins
    EXPECT_EQ(out.draws[2].rect.width, 10);  // the outside parent is skipped, not its subtree
}

TEST_F(Draws, EveryActiveCanvasIsHandedToTheRendererInOrder) {
    MakeImage("A", canvas, {}, {10, 10});
    // The last argument is the sort order. Off has the highest, but being disabled it must not
    // appear at all.
    GameObject* over = MakeCanvas("Over", 1, 2);
    MakeImage("B", over, {}, {20, 20});
    GameObject* off = MakeCanvas("Off", 1, 9);
    MakeImage("C", off, {}, {30, 30});
    off->GetComponent<Canvas>()->SetEnabled(false);
    // lastFrame holds what a frame handed over, so the canvases must be set up before this call.
    Frame();
    const RenderFrame& f = world.GetSubsystem<RenderSubsystem>()->lastFrame();
    ASSERT_EQ(f.canvases.size(), 2u);
    ASSERT_EQ(f.canvases[0].draws.size(), 1u);
    EXPECT_EQ(f.canvases[0].draws[0].rect.width, 10);
    EXPECT_EQ(f.canvases[1].draws[0].rect.width, 20);
}

TEST_F(Draws, TextIsMeasuredWithTheRenderersLayout) {
    if (!FontsPresent()) GTEST_SKIP() << "needs fonts-dejavu-core";
    Text* t = Label("Title", canvas, "Freeze the brawl", {400, 100});
    t->fontSize = 32;
    t->font = FontStyle::Bold;
    const FontFace* face = DefaultFonts()->Face(true);
    ASSERT_EQ(t->face(), face);
    // The expected size comes from the renderer's own measuring, so the test holds for whatever
    // metrics the font has.
    Vector2 want = MeasureText(*face, "Freeze the brawl", 32);
    EXPECT_EQ(t->PreferredSize(), want);
    EXPECT_GT(want.x, 100);

    // Wrapping to the rectangle's width breaks the line in two.
    Rt(&t->gameObject()).SetSizeDelta({want.x * 0.7f, 100});
    t->wrap = true;
    Vector2 wrapped = t->PreferredSize();
    EXPECT_LE(wrapped.x, want.x * 0.7f);
    EXPECT_NEAR(wrapped.y, want.y * 2, 1e-3f);

    // The draw carries the style; the renderer lays it out in the same box.
    t->alignH = TextAlignH::Center;
    t->alignV = TextAlignV::Middle;
    UiCanvas out = Build();
    ASSERT_EQ(out.draws.size(), 1u);
    const UiDraw& d = out.draws[0];
    EXPECT_EQ(d.kind, UiDrawKind::Text);
    EXPECT_EQ(d.text, "Freeze the brawl");
    EXPECT_NEAR(d.style.size, 32, 1e-3f);
    EXPECT_EQ(d.style.font, FontStyle::Bold);
    EXPECT_TRUE(d.style.wrap);
    EXPECT_EQ(d.style.alignH, TextAlignH::Center);
    TextLayout layout;
    // Laying out the draw with its own style and box must give the same two lines that
    // PreferredSize predicted.
    LayoutText(*face, d.text, d.style, d.rect, layout);
    EXPECT_EQ(layout.lineWidths.size(), 2u);
}

TEST_F(Draws, BestFitPicksTheLargestSizeThatFits) {
    if (!FontsPresent()) GTEST_SKIP() << "needs fonts-dejavu-core";
    Text* t = Label("Score", canvas, "COINS 250000", {150, 40});
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 60;
    float s = t->FittedSize();
    const FontFace* face = t->face();
    // The small allowance absorbs rounding when the text exactly fills the box.
    auto fits = [&](float size) {
        Vector2 m = MeasureText(*face, t->text, size);
        return m.x <= 150.01f && m.y <= 40.01f;
    };
    EXPECT_TRUE(fits(s));
    // Pins the result to within one unit of the largest size that fits.
    EXPECT_FALSE(fits(s + 1));
    // Strictly between the limits, so the box decided the size and not minSize or maxSize.
    EXPECT_GT(s, 8);
    EXPECT_LT(s, 60);
    EXPECT_NEAR(Build().draws[0].style.size, s, 1e-3f);

    // Room to spare: the maximum; no room at all: the minimum.
    Rt(&t->gameObject()).SetSizeDelta({2000, 500});
    EXPECT_EQ(t->FittedSize(), 60);
    Rt(&t->gameObject()).SetSizeDelta({5, 5});
    EXPECT_EQ(t->FittedSize(), 8);
}

// The list spans all canvases and leaves out inactive, transparent, empty and fully masked texts.
// Outside is centred 300 units above a mask that reaches only 50 up, so it counts as scrolled
// away.
TEST_F(Draws, VisibleTextsListWhatCanBeSeenInHierarchyOrder) {
    Label("First", canvas, "PLAY", {200, 50});
    Text* hidden = Label("Hidden", canvas, "secret", {200, 50});
    Text* faded = Label("Faded", canvas, "faded", {200, 50});
    Label("Empty", canvas, "", {200, 50});
    GameObject* view = MakeRect("View", canvas, {}, {100, 100});
    view->AddComponent<RectMask>();
    Label("Inside", view, "in view", {50, 50});
    Text* out = Label("Outside", view, "scrolled away", {50, 50});
    Rt(&out->gameObject()).SetAnchoredPosition({0, 300});
    GameObject* later = MakeCanvas("Later", 1, -5);  // drawn first, but listed in hierarchy order
    Label("Last", later, "Level 1", {200, 50});
    hidden->gameObject().SetActive(false);
    faded->color.a = 0;
    EXPECT_EQ(ui().VisibleTexts(), (std::vector<std::string>{"PLAY", "in view", "Level 1"}));
}
