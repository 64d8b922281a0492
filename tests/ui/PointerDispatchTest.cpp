// Which object hears a finger, and what it hears, from the press to the release.

#include <algorithm>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"

using namespace uitest;

namespace {

using Events = std::vector<std::string>;

// A press and click receiver without drag handling.
class PressOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    FB_COMPONENT(PressOnly, Component)
public:
    std::vector<std::string>* log;
    void OnPointerDown(PointerEventData&) override { log->push_back("down:Item"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up:Item"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click:Item"); }
};
FB_REGISTER_COMPONENT(PressOnly)

// A click that tears the UI's scene state down at once.
class Switcher : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    FB_COMPONENT(Switcher, Component)
public:
    UiSubsystem* ui = nullptr;
    int clicks = 0;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {
        ++clicks;
        ui->SceneUnloading(world());
    }
};
FB_REGISTER_COMPONENT(Switcher)

struct Dispatch : UiTest {
    GameObject* canvas = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        Frame();
    }
    GameObject* Target(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = MakeImage(name, parent, pos, size);
        go->AddComponent<PointerProbe>();
        return go;
    }
    // The object a touch at the point would go to.
    std::string HitName(Vector2 p) {
        GameObject* hit = ui().Raycast(p);
        return hit ? hit->name : "nothing";
    }
};

}  // namespace

TEST_F(Dispatch, TheTopmostTargetUnderTheFingerGetsIt) {
    GameObject* back = Target("Back", canvas, {0, 0}, {400, 400});
    GameObject* front = Target("Front", canvas, {50, 0}, {200, 200});  // later sibling: on top
    GameObject* child = Target("Child", back, {-100, 0}, {100, 100});  // on top of its parent only
    Vector2 c{640, 360};

    EXPECT_EQ(HitName(c + Vector2{50, 0}), "Front");
    EXPECT_EQ(HitName(c + Vector2{-100, 0}), "Child");
    EXPECT_EQ(HitName(c + Vector2{-180, 150}), "Back");
    EXPECT_EQ(HitName(c + Vector2{300, 0}), "nothing");

    // Not a raycast target, disabled, or inactive: the touch falls through to what lies below.
    front->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName(c + Vector2{50, 0}), "Back");
    front->GetComponent<Image>()->raycastTarget = true;
    front->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(HitName(c + Vector2{50, 0}), "Back");
    front->GetComponent<Image>()->SetEnabled(true);
    child->SetActive(false);
    EXPECT_EQ(HitName(c + Vector2{-100, 0}), "Back");

    // A label inside a target (a graphic with no handlers) passes the touch up to the target.
    MakeImage("Label", front, {}, {50, 50});
    Tap(c + Vector2{50, 0});
    EXPECT_EQ(events, (Events{"down:Front#1", "up:Front#1", "click:Front#1"}));
}

TEST_F(Dispatch, HigherSortOrderCanvasesAreOnTop) {
    Target("Low", canvas, {}, {300, 300});
    GameObject* top = MakeCanvas("Top", 1.0f, 5);
    GameObject* over = Target("Over", top, {}, {100, 100});
    // Later in the hierarchy but lower in order: drawn first, touched last.
    GameObject* under = MakeCanvas("Under", 1.0f, -1);
    Target("Beneath", under, {}, {600, 600});
    Frame();
    EXPECT_EQ(HitName({640, 360}), "Over");
    EXPECT_EQ(HitName({640 + 120, 360}), "Low");
    EXPECT_EQ(HitName({640 + 250, 360}), "Beneath");
    std::vector<Canvas*> order = ui().CanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->name(), "Under");
    EXPECT_EQ(order[2]->name(), "Top");
    // A disabled canvas is neither drawn nor touched.
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitName({640, 360}), "Low");
    (void)over;
}

TEST_F(Dispatch, ADragStaysWithTheTargetThatGotTheDown) {
    GameObject* a = Target("A", canvas, {-200, 0}, {100, 100});
    Target("B", canvas, {200, 0}, {100, 100});
    Down({440, 360});
    Move({500, 380});
    Move({840, 360});  // over B now
    Up({840, 360});    // lifted over B: A gives the finger up without a click, B hears nothing
    EXPECT_EQ(events, (Events{"down:A#1", "begin:A#1", "drag:A#1", "drag:A#1", "up:A#1", "end:A#1"}));
    const auto& drags = a->GetComponent<PointerProbe>()->drags;
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].delta, (Vector2{60, 20}));
    EXPECT_EQ(drags[1].position, (Vector2{840, 360}));
    EXPECT_EQ(drags[1].pressPosition, (Vector2{440, 360}));
    EXPECT_TRUE(drags[1].dragging);
}

TEST_F(Dispatch, ReleasingOverTheSameTargetClicksEvenAfterMoving) {
    Target("A", canvas, {}, {200, 200});
    Down({640, 360});
    Move({660, 370});
    Move({700, 400});
    Up({700, 400});
    EXPECT_EQ(events.back(), "end:A#1");
    EXPECT_EQ(events[events.size() - 2], "click:A#1");
    events.clear();
    Down({640, 360});
    Up({800, 360});  // off the target
    EXPECT_EQ(events, (Events{"down:A#1", "begin:A#1", "drag:A#1", "up:A#1", "end:A#1"}));
}

TEST_F(Dispatch, EachFingerIsItsOwnPointer) {
    Target("A", canvas, {-200, 0}, {100, 100});
    Target("B", canvas, {200, 0}, {100, 100});
    input().QueuePointer(1, TouchPhase::Began, {440, 360});
    input().QueuePointer(2, TouchPhase::Began, {840, 360});
    Frame();
    Up({440, 360}, 1);  // finger 1 lifts while finger 2 holds B
    EXPECT_NE(ui().pointers().Find(2), nullptr);
    EXPECT_EQ(ui().pointers().Find(1), nullptr);
    Move({850, 365}, 2);
    Up({850, 365}, 2);
    EXPECT_EQ(events, (Events{"down:A#1", "down:B#2", "up:A#1", "click:A#1", "begin:B#2", "drag:B#2", "up:B#2",
                              "click:B#2", "end:B#2"}));
    // Two fingers on one target: each has its own press and click.
    events.clear();
    input().QueuePointer(3, TouchPhase::Began, {440, 360});
    input().QueuePointer(4, TouchPhase::Began, {445, 360});
    Frame();
    input().QueuePointer(3, TouchPhase::Ended, {440, 360});
    input().QueuePointer(4, TouchPhase::Ended, {445, 360});
    Frame();
    EXPECT_EQ(events, (Events{"down:A#3", "down:A#4", "up:A#3", "click:A#3", "up:A#4", "click:A#4"}));
}

TEST_F(Dispatch, ATapWithinOneFrameIsAFullPressAndClick) {
    Target("A", canvas, {}, {100, 100});
    input().QueuePointer(7, TouchPhase::Began, {640, 360});
    input().QueuePointer(7, TouchPhase::Ended, {640, 360});
    Frame();
    EXPECT_EQ(events, (Events{"down:A#7", "up:A#7", "click:A#7"}));
    EXPECT_EQ(ui().pointers().activePointers(), 0u);
}

TEST_F(Dispatch, AFingerThatBeganAndMovedInOneFrameIsPressedWhereItBegan) {
    Target("A", canvas, {-200, 0}, {100, 100});
    Target("B", canvas, {200, 0}, {100, 100});
    input().QueuePointer(1, TouchPhase::Began, {440, 360});
    input().QueuePointer(1, TouchPhase::Moved, {840, 360});
    Frame();
    EXPECT_EQ(events, (Events{"down:A#1", "begin:A#1", "drag:A#1"}));
}

TEST_F(Dispatch, ACancelledTouchReleasesWithoutClick) {
    Target("A", canvas, {}, {100, 100});
    Down({640, 360});
    input().ReleaseAll();  // the window lost focus
    Frame();
    EXPECT_EQ(events, (Events{"down:A#1", "up:A#1"}));
}

TEST_F(Dispatch, ADragHandlerAboveAPressHandlerTakesOverPastTheThreshold) {
    // A list (drag receiver) holding an item (press and click receiver).
    GameObject* list = MakeImage("List", canvas, {}, {400, 400});
    list->AddComponent<PointerProbe>();
    GameObject* item = MakeImage("Item", list, {}, {200, 100});
    item->AddComponent<PressOnly>()->log = &events;
    ui().pointers().dragThreshold = 10;

    Down({640, 360});
    Move({645, 364});  // under the threshold: still the item's press
    Up({645, 364});
    EXPECT_EQ(events, (Events{"down:Item", "up:Item", "click:Item"}));

    events.clear();
    Down({640, 360});
    Move({640, 375});  // past it: the list scrolls and the item gives up
    Move({640, 400});
    Up({640, 400});
    EXPECT_EQ(events, (Events{"down:Item", "begin:List#1", "up:Item", "drag:List#1", "drag:List#1", "end:List#1"}));
}

TEST_F(Dispatch, CanvasGroupsThatDoNotBlockLetTouchesThrough) {
    Target("Below", canvas, {}, {400, 400});
    GameObject* screen = MakeRect("Screen", canvas, {}, {400, 400});
    auto* group = screen->AddComponent<CanvasGroup>();
    Target("Button", screen, {}, {100, 100});
    EXPECT_EQ(HitName({640, 360}), "Button");
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName({640, 360}), "Below");
    // A disabled group has no say.
    group->SetEnabled(false);
    EXPECT_EQ(HitName({640, 360}), "Button");
}

TEST_F(Dispatch, MasksCutOffTouchesOutsideTheirRectangle) {
    GameObject* view = MakeImage("View", canvas, {}, {200, 200});
    view->AddComponent<RectMask>();
    Target("Inside", view, {0, 0}, {100, 100});
    Target("Overflow", view, {0, 120}, {100, 100});  // sticks out 70 units above the view
    EXPECT_EQ(HitName({640, 360}), "Inside");
    EXPECT_EQ(HitName({640, 360 + 90}), "Overflow");
    EXPECT_EQ(HitName({640, 360 + 150}), "nothing");  // on it, but outside the view
}

TEST_F(Dispatch, ATargetDeactivatedWhileHeldHearsNoMore) {
    GameObject* a = Target("A", canvas, {}, {100, 100});
    Down({640, 360});
    a->SetActive(false);
    Move({650, 360});
    Up({650, 360});
    EXPECT_EQ(events, (Events{"down:A#1"}));
    a->SetActive(true);
    Tap({640, 360});
    EXPECT_EQ(events, (Events{"down:A#1", "down:A#1", "up:A#1", "click:A#1"}));
}

TEST_F(Dispatch, AFingerHeldAcrossAResetIsIgnoredUntilItLifts) {
    Target("A", canvas, {}, {100, 100});
    Down({640, 360});
    ui().pointers().Reset();  // what a scene switch does
    events.clear();
    Move({650, 360});
    Up({650, 360});
    EXPECT_TRUE(events.empty());
    Tap({640, 360});
    EXPECT_EQ(events, (Events{"down:A#1", "up:A#1", "click:A#1"}));
}

TEST_F(Dispatch, AHandlerThatSwitchesTheSceneAtOnceDoesNotPullTheFloorAway) {
    // A click after which the UI forgets its scene state at once, as a scene switch makes it.
    GameObject* a = Target("A", canvas, {-200, 0}, {100, 100});
    auto* s = a->AddComponent<Switcher>();
    s->ui = &ui();
    Target("B", canvas, {200, 0}, {100, 100});
    input().QueuePointer(2, TouchPhase::Began, {840, 360});  // another finger holds B meanwhile
    Frame();
    input().QueuePointer(1, TouchPhase::Began, {440, 360});
    input().QueuePointer(1, TouchPhase::Ended, {440, 360});
    Frame();
    EXPECT_EQ(s->clicks, 1);
    Up({840, 360}, 2);  // forgotten by the reset: lifts without a word
    EXPECT_EQ(std::count(events.begin(), events.end(), "up:B#2"), 0);
    Tap({440, 360});
    EXPECT_EQ(s->clicks, 2);
}
