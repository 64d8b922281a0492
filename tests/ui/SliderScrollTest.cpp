// Values of sliders and scroll bars under a finger, and scrolling lists.

#include "UiTestSupport.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

using namespace uitest;

namespace {

struct Controls : UiTest {
    GameObject* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        Frame();
    }
    // A horizontal slider: a 400 x 40 track centred on the screen with a fill and a handle.
    Slider* MakeSlider(SliderDirection dir = SliderDirection::LeftToRight, Vector2 size = {400, 40}) {
        GameObject* go = MakeImage("Slider", canvas, {}, size);
        GameObject* fill = MakeImage("Fill", go, {}, {});
        GameObject* handle = MakeImage("Handle", go, {}, {20, 20});
        Rt(handle).SetSizeDelta({20, 0});
        auto* s = go->AddComponent<Slider>();
        s->direction = dir;
        s->fillRect = &Rt(fill);
        s->handleRect = &Rt(handle);
        s->SetValueWithoutNotify(0);
        return s;
    }
};

}  // namespace

TEST_F(Controls, ASliderTakesTheValueUnderTheFinger) {
    Slider* s = MakeSlider();
    s->minValue = 10;
    s->maxValue = 20;
    std::vector<float> heard;
    s->onValueChanged.Subscribe([&](float v) { heard.push_back(v); });

    Down({640 - 100, 360});  // a quarter of the way along the track
    EXPECT_NEAR(s->value(), 12.5f, 1e-4f);
    Move({640 + 500, 360});  // past the end: clamped
    EXPECT_EQ(s->value(), 20);
    Move({640 + 600, 360});  // still at the end: no new event
    Up({640 + 600, 360});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0], 12.5f, 1e-4f);
    EXPECT_EQ(heard[1], 20.0f);

    // The fill spans to the value and the handle sits on it.
    s->SetValue(15);
    GameObject* fill = world.Find("Canvas/Slider/Fill");
    EXPECT_EQ(Rt(fill).anchorMax(), (Vector2{0.5f, 1}));
    EXPECT_NEAR(Centre(world.Find("Canvas/Slider/Handle")).x, 640, 1e-3f);

    s->wholeNumbers = true;
    s->SetValue(13.4f);
    EXPECT_EQ(s->value(), 13);
    s->SetValue(1000);
    EXPECT_EQ(s->value(), 20);
    s->SetValue(NAN);
    EXPECT_EQ(s->value(), 10);  // not a number: the low end, never a poisoned value
}

TEST_F(Controls, GrabbingTheHandleDoesNotMakeItJump) {
    Slider* s = MakeSlider();
    s->SetValue(0.5f);
    Down({640 + 8, 360});  // on the handle, right of its centre
    EXPECT_FLOAT_EQ(s->value(), 0.5f);
    Move({640 + 8 + 40, 360});  // the handle follows the finger by the same 40 units
    EXPECT_NEAR(s->value(), 0.6f, 1e-4f);
    Up({640 + 48, 360});
}

TEST_F(Controls, ReversedAndVerticalSlidersRunTheOtherWays) {
    struct Case {
        SliderDirection dir;
        Vector2 size;
        Vector2 finger;  // offset from the slider's centre
        float want;
    };
    const Case cases[] = {
        {SliderDirection::RightToLeft, {400, 40}, {-100, 0}, 0.75f},
        {SliderDirection::BottomToTop, {40, 400}, {0, 100}, 0.75f},
        {SliderDirection::TopToBottom, {40, 400}, {0, 100}, 0.25f},
    };
    for (const Case& c : cases) {
        Slider* s = MakeSlider(c.dir, c.size);
        Tap(Vector2{640, 360} + c.finger);
        EXPECT_NEAR(s->value(), c.want, 1e-4f) << static_cast<int>(c.dir);
        s->gameObject().SetActive(false);  // out of the next case's way
    }
}

TEST_F(Controls, ASliderThatIsNotInteractableIgnoresTheFinger) {
    Slider* s = MakeSlider();
    s->interactable = false;
    Tap({640 + 100, 360});
    EXPECT_EQ(s->value(), 0);
}

TEST_F(Controls, AScrollbarHandleShowsValueAndSizeAndFollowsTheFinger) {
    GameObject* bar = MakeImage("Bar", canvas, {}, {40, 400});
    GameObject* handle = MakeImage("Handle", bar, {}, {});
    auto* sb = bar->AddComponent<Scrollbar>();
    sb->handleRect = &Rt(handle);
    sb->direction = ScrollbarDirection::BottomToTop;
    sb->SetSize(0.25f);
    sb->SetValue(0);
    // A quarter of the track, at the bottom.
    EXPECT_EQ(Rt(handle).anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(Rt(handle).anchorMax(), (Vector2{1, 0.25f}));

    // Dragging the handle by half of its free travel (300 units) sets half the value.
    Vector2 c = Centre(handle);
    Down(c);
    Move(c + Vector2{0, 150});
    Up(c + Vector2{0, 150});
    EXPECT_NEAR(sb->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(Centre(handle).y, c.y + 150, 1e-3f);

    // Touching the track elsewhere brings the handle's centre there.
    Tap({640, 360 + 200 - 50});
    EXPECT_NEAR(sb->value(), 1.0f, 1e-4f);

    sb->numberOfSteps = 3;
    sb->SetValue(0.3f);
    EXPECT_FLOAT_EQ(sb->value(), 0.5f);
}

namespace {

// A vertical list: a 300 x 400 viewport (with a mask) holding 1000 units of content.
struct List : Controls {
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    Scrollbar* bar = nullptr;
    void SetUp() override {
        Controls::SetUp();
        GameObject* view = MakeImage("View", canvas, {}, {300, 400});
        view->AddComponent<RectMask>();
        content = MakeRect("Content", view, {}, {0, 1000}, {0.5f, 1}, {0.5f, 1});
        Rt(content).SetAnchors({0, 1}, {1, 1});
        for (int i = 0; i < 10; ++i)
            MakeImage("Item" + std::to_string(i), content, {0, -50.0f - 100.0f * i}, {280, 90});
        for (Transform* t : Rt(content).children()) {
            auto& r = static_cast<RectTransform&>(*t);
            r.SetAnchors({0.5f, 1}, {0.5f, 1});
        }
        GameObject* barGo = MakeImage("Bar", canvas, {170, 0}, {20, 400});
        GameObject* handle = MakeImage("Handle", barGo, {}, {});
        bar = barGo->AddComponent<Scrollbar>();
        bar->handleRect = &Rt(handle);
        bar->direction = ScrollbarDirection::BottomToTop;
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = &Rt(content);
        scroll->horizontal = false;
        scroll->verticalScrollbar = bar;
        Frame();
    }
    float Top() { return Rt(content).anchoredPosition().y; }
    void Drag(Vector2 from, Vector2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(Vector2::Lerp(from, to, float(i) / float(steps)));
        Up(to);
    }
};

}  // namespace

TEST_F(List, DraggingMovesTheContentWithTheFingerAndTheBarFollows) {
    scroll->inertia = false;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    EXPECT_NEAR(bar->size(), 0.4f, 1e-4f);                            // 400 of 1000 visible
    Drag({640, 300}, {640, 450}, 5);
    EXPECT_NEAR(Top(), 150, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 150.0f / 600.0f, 1e-4f);
    Frame();
    EXPECT_NEAR(bar->value(), scroll->verticalNormalizedPosition(), 1e-4f);

    // Setting the bar moves the content (what a snapping list does every frame).
    bar->SetValue(0);
    EXPECT_NEAR(Top(), 600, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Top(), 300, 1e-3f);
}

TEST_F(List, ClampedListsStopAtTheirEnds) {
    scroll->movementType = ScrollMovement::Clamped;
    scroll->inertia = false;
    Drag({640, 300}, {640, 200}, 4);  // pulling down at the top: nothing to show
    EXPECT_NEAR(Top(), 0, 1e-3f);
    Drag({640, 200}, {640, 500}, 3);
    Drag({640, 200}, {640, 500}, 3);
    Drag({640, 200}, {640, 500}, 3);
    EXPECT_NEAR(Top(), 600, 1e-3f);
}

TEST_F(List, ElasticListsStretchPastTheEndAndSpringBack) {
    scroll->inertia = false;
    Drag({640, 300}, {640, 200}, 4);  // 100 units past the top
    float stretched = -Top();
    EXPECT_GT(stretched, 10);
    EXPECT_LT(stretched, 100);  // resisted
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Top(), 0, 0.5f);
}

TEST_F(List, AFlungListGlidesAndSlowsDown) {
    Drag({640, 200}, {640, 400}, 4);  // 50 units a frame: 3000 units a second at release
    float released = Top();
    Frame();
    float v1 = scroll->velocity().y;
    EXPECT_GT(v1, 500);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(Top(), released + 50);
    EXPECT_LT(scroll->velocity().y, v1);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_NEAR(Top(), 600, 0.5f);  // ran into the bottom end and settled there

    // Touching a gliding list stops it.
    bar->SetValue(1);
    Drag({640, 200}, {640, 300}, 4);
    Down({640, 300});
    float held = Top();
    Frame();
    Frame();
    EXPECT_NEAR(Top(), held, 1e-3f);
    Up({640, 300});
}

TEST_F(List, TheListGlidesWhileTheGameIsPaused) {
    world.time.timeScale = 0;
    Drag({640, 200}, {640, 300}, 4);
    float released = Top();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(Top(), released + 20);
}
