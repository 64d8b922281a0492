/*
 * Checks how the window turns SDL events into the engine's own input events, and how FramePacer
 * holds a frame rate. The window tests push hand-made events into SDL's queue, call Pump() to let
 * PumpEvents translate them, and compare the result by count and order. They share one window, so
 * fingers left down or a quit flag would reach the next test; tests release what they hold or
 * close the window. The pacer test needs no window and measures real time.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>

#include "GlTestContext.h"
#include "platform/app/window/FramePacer.h"

namespace engine {
namespace {

class WindowEvents : public ::testing::Test {
protected:
    // Skipping here also skips the test body, so the tests can use window without checking it. The
    // pump into a throwaway queue removes events left over from opening the window or from the
    // test before.
    void SetUp() override {
        window = test::SharedWindow();
        if (!window) GTEST_SKIP() << "no window here";
        InputEventQueue drain;
        window->PumpEvents(drain);
    }
    std::vector<InputEvent> Pump() {
        InputEventQueue q;
        window->PumpEvents(q);
        return q.events();
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. SDL copies the event, so passing a local is fine.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the event type may be filled
        // in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        Push(e);
    }
    Window* window = nullptr;
};

TEST_F(WindowEvents, FingersGetSmallIdsAndScreenPixelsWithYUp) {
    const float w = static_cast<float>(window->drawableWidth()), h = static_cast<float>(window->drawableHeight());
    // SDL's ids can be any number; the window hands out the lowest free small one, so 9001 becomes
    // 0 and 42 becomes 1.
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 42, 0.75f, 0.0f);
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.75f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.75f);
    Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);  // takes the freed id 0
    Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f); // never went down: ignored
    auto ev = Pump();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, InputEventType::PointerDown);
    EXPECT_EQ(ev[0].finger, 0);
    EXPECT_EQ(ev[0].position, (Vector2{0.25f * w, 0.5f * h}));
    EXPECT_EQ(ev[1].finger, 1);
    // The top edge is y 0 in SDL and the full height in the engine. In the same way the move to
    // 0.75 below arrives as 0.25 of the height.
    EXPECT_EQ(ev[1].position, (Vector2{0.75f * w, h}));
    EXPECT_EQ(ev[2].type, InputEventType::PointerMove);
    EXPECT_EQ(ev[2].position, (Vector2{0.5f * w, 0.25f * h}));
    EXPECT_EQ(ev[3].type, InputEventType::PointerUp);
    EXPECT_EQ(ev[4].type, InputEventType::PointerDown);
    EXPECT_EQ(ev[4].finger, 0);
    // Both remaining fingers are lifted and pumped, because the shared window would otherwise
    // still count them as held in the next test.
    Finger(SDL_FINGERUP, 42, 0, 0);
    Finger(SDL_FINGERUP, 77, 0, 0);
    Pump();
}

TEST_F(WindowEvents, TheMouseIsOneMoreFingerAndTouchMiceAreIgnored) {
    const float h = static_cast<float>(window->drawableHeight());
    Mouse(SDL_MOUSEMOTION, 5, 5);               // no button held: nothing
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // a finger's echo as a mouse: dropped
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    auto ev = Pump();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, InputEventType::PointerDown);
    // A mouse position names a whole pixel and the event carries its centre, 10 + 0.5 across. The
    // flip upwards gives h - (20 + 0.5).
    EXPECT_EQ(ev[0].position, (Vector2{10.5f, h - 20.5f}));
    EXPECT_EQ(ev[1].type, InputEventType::PointerMove);
    EXPECT_EQ(ev[2].type, InputEventType::PointerUp);
    // The release has to carry the same finger number as the press, or the two could not be
    // matched up.
    EXPECT_EQ(ev[0].finger, ev[2].finger);
}

TEST_F(WindowEvents, KeysAndControllerButtonsBecomeKeyCodes) {
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDLK_RETURN, true);  // auto-repeat is not a new press
    Key(SDL_KEYUP, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDLK_q);
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_F13);           // unknown to the engine: dropped
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(b);
    auto ev = Pump();
    // Seven events go in and five come out: the repeated Return and F13 are missing.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].key, KeyCode::Return);
    EXPECT_EQ(ev[1].type, InputEventType::KeyUp);
    EXPECT_EQ(ev[2].key, KeyCode::Q);
    EXPECT_EQ(ev[3].key, KeyCode::LeftShift);
    EXPECT_EQ(ev[4].key, KeyCode::JoystickA);
    EXPECT_EQ(ev[4].type, InputEventType::KeyDown);
}

TEST_F(WindowEvents, StickAxesHaveADeadZoneAndUpIsPositive) {
    // Sends one raw axis value, in SDL's signed 16-bit range where down is positive for the Y
    // axis.
    auto axis = [&](Uint8 which, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = v;
        Push(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);   // unchanged: no event
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);    // inside the dead zone: back to 0
    axis(SDL_CONTROLLER_AXIS_LEFTY, 1000);
    auto ev = Pump();
    // Five values give four events, because the repeated 16384 is left out. The sign of Y is
    // turned round, so -32767 becomes 1, and 16384 / 32767 is about 0.5.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].axis, "Joypad Up-Down");
    EXPECT_FLOAT_EQ(ev[0].value, 1.0f);
    EXPECT_EQ(ev[1].axis, "Joypad Left-Right");
    EXPECT_NEAR(ev[1].value, 0.5f, 1e-3);
    // 2000 is only about 0.06 of the full range. Falling into the dead zone still sends one event
    // with 0, without which the stick would seem stuck at its last value.
    EXPECT_EQ(ev[2].value, 0.0f);
    EXPECT_EQ(ev[3].axis, "Joypad Up-Down");
    EXPECT_EQ(ev[3].value, 0.0f);
}

TEST_F(WindowEvents, LosingFocusCancelsHeldPointers) {
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 3, 3);
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);  // its release after the cancel is not reported
    f.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(f);
    auto ev = Pump();
    // Two presses, two cancels, then the loss and the return of focus. The cancels come before
    // FocusLost, so held pointers are already let go when it is read.
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[2].type, InputEventType::PointerCancel);
    EXPECT_EQ(ev[3].type, InputEventType::PointerCancel);
    EXPECT_EQ(ev[4].type, InputEventType::FocusLost);
    EXPECT_EQ(ev[5].type, InputEventType::FocusGained);
    EXPECT_TRUE(window->hasFocus());
}

TEST_F(WindowEvents, LifecycleReachesTheHandlerAsItIsDelivered) {
    std::vector<AppLifecycle> seen;
    // The handler is called while SDL_PushEvent is still running, not from PumpEvents, so it can
    // react before the next pump.
    window->SetLifecycleHandler([&](AppLifecycle e) { seen.push_back(e); });
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    EXPECT_EQ(seen, (std::vector<AppLifecycle>{AppLifecycle::WillEnterBackground}));  // before any pump
    e.type = SDL_APP_TERMINATING;
    Push(e);
    // The handler refers to the local vector, so it must be removed before that goes out of scope.
    window->SetLifecycleHandler(nullptr);
    auto ev = Pump();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], AppLifecycle::Terminating);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().type, InputEventType::Quit);  // terminating also ends the loop
    EXPECT_TRUE(window->quitRequested());
    test::CloseSharedWindow();  // the next test gets a fresh window without the quit flag
}

TEST(FramePacer, HoldsFramesToTheTargetRate) {
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(30), 1.0 / 30);
    // A rate of zero or below means no wish of its own and gets the default.
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(-1), 1.0 / FramePacer::kDefaultRate);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(0), 1.0 / FramePacer::kDefaultRate);
    FramePacer pacer;
    auto start = std::chrono::steady_clock::now();
    double total = 0;
    // Wait takes the target rate and returns the length of the frame in seconds. The first call
    // also has to hold for a period, or five calls could not reach the lower bound below.
    for (int i = 0; i < 5; ++i) total += pacer.Wait(100);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Five periods at 100 frames a second make 50 ms; the bound leaves 1 ms for the clock reading
    // taken after the pacer was created.
    EXPECT_GE(elapsed, 0.049);  // five periods of 10 ms, never less
    EXPECT_NEAR(total, elapsed, 0.002);  // the reported frame times add up to the real time
}

}  // namespace
}  // namespace engine
