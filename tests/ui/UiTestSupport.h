/*
 * Builds UI scenes in a World and plays fingers against them, one frame per queued touch. Canvases
 * and rects are created in code, then Down, Move, Up and Tap feed Input and step the world.
 * PointerProbe components write what reaches them into the fixture's event list through a static
 * pointer, so events from different objects keep their common order. OpProbe instead keeps its
 * calls in its own list.
 */
#pragma once
// Shared fixtures of the UI tests: a World with a canvas built in code, fingers driven through
// the Input service, and probe components that record what reaches them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiSubsystem.h"

namespace uitest {

using namespace engine;

// Records every pointer event it receives as "<event>:<object>" in a shared list.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    FB_COMPONENT(PointerProbe, Component)
public:
    static std::vector<std::string>* log;  // set by the fixture
    // Copies, so each entry keeps the values its drag had when it was delivered.
    std::vector<PointerEventData> drags;   // the data of each OnDrag
    void OnPointerDown(PointerEventData& e) override { note("down", e); }
    void OnPointerUp(PointerEventData& e) override { note("up", e); }
    void OnPointerClick(PointerEventData& e) override { note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { note("begin", e); }
    void OnDrag(PointerEventData& e) override {
        drags.push_back(e);
        note("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { note("end", e); }

private:
    // Finger 1 pressing an object named Red gives "down:Red#1". With no log set, the event is
    // dropped.
    void note(const char* what, const PointerEventData& e) {
        if (log) log->push_back(std::string(what) + ":" + name() + "#" + std::to_string(e.pointerId));
    }
};

// Operations of every argument kind that record how they were called.
class OpProbe : public Component {
    FB_COMPONENT(OpProbe, Component)
public:
    std::vector<std::string> calls;
    int count = 0;
    void Ping() { calls.push_back("Ping"); ++count; }
    void SetCount(int v) { calls.push_back("SetCount " + std::to_string(v)); count = v; }
    // std::to_string prints six decimals, so 0.5 is recorded as "SetRatio 0.500000".
    void SetRatio(float v) { calls.push_back("SetRatio " + std::to_string(v)); }
    void SetFlag(bool v) { calls.push_back(std::string("SetFlag ") + (v ? "true" : "false")); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // A GameObject is recorded by its name and a component as type@name, which shows which kind of
    // reference arrived. A null pointer fails both casts and gives "Take null".
    void Take(Object* o) {
        auto* go = dynamic_cast<GameObject*>(o);
        auto* c = dynamic_cast<Component*>(o);
        calls.push_back("Take " + (go ? go->name : c ? c->type().name + "@" + c->name() : std::string("null")));
    }
    static void describe(TypeBuilder<OpProbe>& t);
};

struct UiTest : ::testing::Test {
    World world;
    std::vector<std::string> events;

    // The log points into this fixture, so TearDown must clear it: events is destroyed before
    // world, and a probe still alive then would otherwise hold a dangling pointer.
    void SetUp() override { PointerProbe::log = &events; }
    void TearDown() override { PointerProbe::log = nullptr; }

    UiSubsystem& ui() { return *world.GetSubsystem<UiSubsystem>(); }
    Input& input() { return *world.GetSubsystem<Input>(); }
    void SetScreen(int w, int h) {
        world.screen.width = w;
        world.screen.height = h;
    }
    void Frame() { world.Step(1.0f / 60.0f); }

    GameObject* MakeCanvas(const std::string& name = "Canvas", float match = 1.0f, int sortOrder = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->UseTransformType(RectTransform::StaticType());
        auto* c = go->AddComponent<Canvas>();
        c->matchWidthOrHeight = match;
        c->sortOrder = sortOrder;
        // Lays the canvas out at once from the match value just set, without waiting for a frame.
        c->UpdateLayout();
        return go;
    }
    // A fixed-size element at anchor `anchor` of its parent.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 anchoredPosition, Vector2 size,
                         Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = world.CreateGameObject(name, &parent->transform());
        auto* rt = static_cast<RectTransform*>(go->UseTransformType(RectTransform::StaticType()));
        // Both anchor corners get the same point, so the parent's size moves the element but
        // doesn't stretch it.
        rt->Set(anchor, anchor, pivot, anchoredPosition, size);
        return go;
    }
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 anchoredPosition, Vector2 size) {
        GameObject* go = MakeRect(name, parent, anchoredPosition, size);
        go->AddComponent<Image>();
        return go;
    }
    // The cast is unchecked: the object must already have a RectTransform, as those from
    // MakeCanvas and MakeRect do.
    static RectTransform& Rt(GameObject* go) { return static_cast<RectTransform&>(go->transform()); }
    // Screen position of an element's centre.
    Vector2 Centre(GameObject* go) {
        Vector2 p;
        // A failed lookup marks the test failed but doesn't stop it, so p is still returned.
        EXPECT_TRUE(ui().ElementCentre(*go, p)) << go->name;
        return p;
    }

    // Fingers: each call queues input and runs one frame.
    void Down(Vector2 p, int finger = 1) {
        input().QueuePointer(finger, TouchPhase::Began, p);
        Frame();
    }
    void Move(Vector2 p, int finger = 1) {
        input().QueuePointer(finger, TouchPhase::Moved, p);
        Frame();
    }
    void Up(Vector2 p, int finger = 1) {
        input().QueuePointer(finger, TouchPhase::Ended, p);
        Frame();
    }
    // Takes two frames, so the press is processed in a step before the release is queued.
    void Tap(Vector2 p, int finger = 1) {
        Down(p, finger);
        Up(p, finger);
    }
};

}  // namespace uitest
