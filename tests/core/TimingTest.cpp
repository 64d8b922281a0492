/*
 * Steps a World frame by frame and checks when work tied to components runs: fixed updates,
 * coroutines, calls by operation name, messages and events. The timing tests share a fixture whose
 * Timer stamps a label and the game time whenever one of its routines or its operation reports,
 * and the checks count or look up those stamps. The tests pass the frame length to Step
 * themselves, so the expected counts can be worked out by hand. The message and event tests build
 * a World of their own and record calls in counters, a journal or a list.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

using namespace engine;
using enginetest::Probe;

namespace {

// A component with routines that record when they resume.
class Timer : public Component {
    FB_COMPONENT(Timer, Component)
public:
    std::vector<std::pair<std::string, float>> marks;
    int fixedSteps = 0;
    static inline int marksEver = 0;  // outlives the component: what ran after it was destroyed
    void FixedUpdate() override { ++fixedSteps; }
    // Stamps game time, which timeScale slows or halts, so at scale 0 the stamps tell that
    // something ran but not how long it waited.
    void mark(const std::string& what) {
        ++marksEver;
        marks.emplace_back(what, time().time);
    }

    Routine Seconds(float s) {
        co_await WaitSeconds{s};
        mark("seconds");
    }
    Routine Real(float s) {
        co_await WaitRealtime{s};
        mark("real");
    }
    Routine Frames() {
        mark("f0");
        co_await NextFrame{};
        mark("f1");
        co_await NextFrame{};
        mark("f2");
    }
    // The label records where the routine resumed, so a resume in the ordinary frame update shows
    // up as a different mark.
    Routine Fixed() {
        co_await NextFixedStep{};
        mark(time().inFixedTimeStep ? "fixed-in-step" : "fixed-outside");
    }
    Routine Child() {
        co_await WaitSeconds{0.1f};
        mark("child");
    }
    Routine Parent() {
        mark("parent0");
        co_await Child();
        mark("parent1");
    }
    // The stop comes while the body is running: it can only take hold at the next wait, from which
    // the routine must not come back.
    Routine StopsItself() {
        mark("self0");
        StopAllCoroutines();
        co_await NextFrame{};
        mark("self1");
    }
    // Invoke and SendMessage find operations by the name given to describe, not by the C++ method,
    // so a method left out there can't be called by name.
    void Ready() { mark("Ready"); }
    static void describe(TypeBuilder<Timer>& t) { t.op("Ready", &Timer::Ready); }
};
FB_REGISTER_COMPONENT(Timer)

struct Timing : ::testing::Test {
    // Must be declared before timer, whose initializer already uses it.
    World world;
    Timer* timer = world.CreateGameObject("t")->AddComponent<Timer>();
    void run(float seconds, float dt = 1.0f / 60) {
        // Rounded, not truncated: 0.45 s at 1/60 s is 27 frames even if the float division lands
        // just below 27.
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& m : timer->marks) n += m.first == what;
        return n;
    }
    // Time of the first mark with this label, or -1 if there is none, which no game time can equal
    // as the clock starts at 0.
    float at(const std::string& what) const {
        for (auto& m : timer->marks)
            if (m.first == what) return m.second;
        return -1;
    }
};

TEST_F(Timing, FixedStepsFollowGameTime) {
    run(1.0f);
    // 50 steps in one second means a fixed step of 0.02 s; at half speed the next second adds 25,
    // and at scale 0 none, while unscaled time still reaches 3 s.
    EXPECT_EQ(timer->fixedSteps, 50);
    world.time.timeScale = 0.5f;
    run(1.0f);
    EXPECT_EQ(timer->fixedSteps, 75);
    world.time.timeScale = 0;
    run(1.0f);
    EXPECT_EQ(timer->fixedSteps, 75);
    EXPECT_NEAR(world.time.unscaledTime, 3.0f, 1e-3);
}

TEST_F(Timing, LongFramesAreCappedByMaximumDeltaTime) {
    world.Step(5.0f);
    EXPECT_NEAR(world.time.time, world.time.maximumDeltaTime, 1e-5);
    // Uncapped, 5 s would need 250 fixed steps in this single frame.
    EXPECT_LE(timer->fixedSteps, 17);
}

TEST_F(Timing, WaitSecondsUsesGameTimeAndStopsAtScaleZero) {
    timer->StartCoroutine(timer->Seconds(0.5f));
    run(0.45f);
    EXPECT_EQ(count("seconds"), 0);
    // 27 frames have passed and 6 more make 0.55 s, so the wait of 0.5 s ends in between, at most
    // about one frame late.
    run(0.1f);
    EXPECT_EQ(count("seconds"), 1);
    EXPECT_NEAR(at("seconds"), 0.5f, 1.0f / 60 + 1e-4);

    world.time.timeScale = 0;
    timer->StartCoroutine(timer->Seconds(0.1f));
    timer->StartCoroutine(timer->Real(0.1f));
    run(1.0f);
    EXPECT_EQ(count("seconds"), 1);  // game time stands still
    EXPECT_EQ(count("real"), 1);     // real time does not
}

TEST_F(Timing, NextFrameFixedStepAndNestedRoutines) {
    timer->StartCoroutine(timer->Frames());
    EXPECT_EQ(count("f0"), 1);  // the body runs at once up to its first wait
    EXPECT_EQ(count("f1"), 0);
    world.Step(0.01f);
    EXPECT_EQ(count("f1"), 1);
    world.Step(0.01f);
    EXPECT_EQ(count("f2"), 1);

    timer->StartCoroutine(timer->Fixed());
    run(0.1f);
    EXPECT_EQ(count("fixed-in-step"), 1);

    timer->StartCoroutine(timer->Parent());
    EXPECT_EQ(count("parent0"), 1);
    run(0.2f);
    EXPECT_EQ(count("child"), 1);
    EXPECT_EQ(count("parent1"), 1);
}

TEST_F(Timing, StopByNameHandleAndAllIncludingFromInside) {
    timer->StartCoroutine(timer->Seconds(0.2f), "a");
    RoutineHandle h = timer->StartCoroutine(timer->Seconds(0.2f), "b");
    timer->StartCoroutine(timer->Seconds(0.2f), "c");
    timer->StopCoroutine("a");
    timer->StopCoroutine(h);
    run(0.5f);
    // Only "c" is left: "a" was stopped by name and "b" by its handle.
    EXPECT_EQ(count("seconds"), 1);

    // StartCoroutine runs the body up to its first wait, so StopAllCoroutines is called here
    // before StartCoroutine has returned.
    timer->StartCoroutine(timer->StopsItself());
    run(0.1f);
    EXPECT_EQ(count("self0"), 1);
    EXPECT_EQ(count("self1"), 0);
}

TEST_F(Timing, InvokeByNameCancelAndRepeat) {
    timer->Invoke("Ready", 0.4f);
    EXPECT_TRUE(timer->IsInvoking("Ready"));
    run(0.35f);
    EXPECT_EQ(count("Ready"), 0);
    run(0.1f);
    EXPECT_EQ(count("Ready"), 1);
    EXPECT_FALSE(timer->IsInvoking("Ready"));

    timer->Invoke("Ready", 0.1f);
    timer->CancelInvoke();
    run(0.3f);
    EXPECT_EQ(count("Ready"), 1);

    // Due at 0, 0.25, 0.5 and 0.75 s, hence four calls within 0.9 s on top of the one already
    // counted.
    timer->InvokeRepeating("Ready", 0.0f, 0.25f);
    run(0.9f);
    EXPECT_EQ(count("Ready"), 1 + 4);
    timer->CancelInvoke("Ready");

    world.time.timeScale = 0;
    timer->Invoke("Ready", 0.1f);
    run(1.0f);
    EXPECT_EQ(count("Ready"), 5);
}

// A wrong name is reported when Invoke is called, not when the delay ends, and leaves nothing
// pending.
TEST_F(Timing, InvokeOfAnUnknownNameIsALoggedFault) {
    LogCapture logs;
    timer->Invoke("Nope", 0.1f);
    EXPECT_TRUE(logs.Contains("no operation named Nope"));
    EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(Timing, DestroyedOwnerDropsItsRoutinesAndCalls) {
    // A second timer on another object keeps running: only the destroyed one's work goes.
    Timer* other = world.CreateGameObject("other")->AddComponent<Timer>();
    timer->StartCoroutine(timer->Seconds(0.1f));
    timer->Invoke("Ready", 0.1f);
    timer->InvokeRepeating("Ready", 0.05f, 0.05f);
    other->StartCoroutine(other->Seconds(0.1f));
    other->Invoke("Ready", 0.1f);
    // Takes effect at the end of the next frame, 1/60 s on, before the earliest call is due at
    // 0.05 s. From then on timer dangles, so the checks below use only the static counter and the
    // other timer.
    world.Destroy(&timer->gameObject());
    // The counter runs on across tests in the same process, so only the difference means anything.
    const int before = Timer::marksEver;
    run(0.5f);  // must not touch the destroyed component (ASan checks that too)
    EXPECT_EQ(Timer::marksEver - before, 2) << "only the other timer's routine and call ran";
    ASSERT_EQ(other->marks.size(), 2u);
    EXPECT_EQ(world.Find("t"), nullptr);
}

TEST(Messages, SendMessageReachesEveryComponentWithTheOperation) {
    World world;
    GameObject* go = world.CreateGameObject("m");
    auto* a = go->AddComponent<Probe>();
    auto* b = go->AddComponent<Probe>();
    go->AddComponent<enginetest::Quiet>();
    // The result is the number of components that ran the operation; Quiet has no Ping and isn't
    // counted.
    EXPECT_EQ(go->SendMessage("Ping"), 2);
    EXPECT_EQ(a->counter, 1);
    EXPECT_EQ(b->counter, 1);
    go->SendMessage("Add", 5);
    EXPECT_EQ(a->counter, 6);
    go->SendMessage("SetFloat", 3);  // an int reaches a float operation
    EXPECT_FLOAT_EQ(a->lastFloat, 3.0f);
    go->SendMessage("Say", std::string("hi"));
    EXPECT_EQ(b->lastText, "hi");
    EXPECT_EQ(go->SendMessage("NobodyHasThis"), 0);
    LogCapture logs;
    go->SendMessage("Say", 2.5f);
    EXPECT_TRUE(logs.Contains("wrong kind"));
    // A routine operation reached by name starts on its component.
    std::vector<std::string> journal;
    Probe::journal = &journal;
    a->label = "a";
    b->label = "b";
    go->SendMessage("Blink");
    // The journal is a local and the pointer to it static, so it must be cleared before the test
    // returns.
    Probe::journal = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Blink0", "b.Blink0"}));
}

TEST(Events, RaisedOverASnapshotSkippingDeadOwners) {
    World world;
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // the event is raised.
    Event<int>::Token second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        ev.Unsubscribe(second);                                       // takes effect next raise
        ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    GameObject* owner = world.CreateGameObject("owner");
    ev.Subscribe(owner, [&](int) { calls.push_back("owned"); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "owned"}));
    calls.clear();
    world.Destroy(owner);
    world.Step(0.01f);
    ev.Raise(2);
    // The handler added during the first raise now runs, while the one added during this raise has
    // to wait for the next. The second handler is unsubscribed and the owned one is skipped
    // because its owner is gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "late2"}));
}

}  // namespace
