#pragma once
// Stepwise routines on C++20 coroutines. A routine is a member function of a component that
// returns Routine and suspends with co_await:
//
//     Routine Fade() {
//         co_await WaitSeconds{0.3f};       // game time; never ends while timeScale is 0
//         co_await NextFrame{};
//         co_await WaitRealtime{1.0f};      // wall clock / unscaled
//         co_await NextFixedStep{};         // after the next physics step
//         co_await WaitUntil{[&] { return ready; }};
//         co_await Other();                 // runs a nested routine to its end
//     }
//
// Component::StartCoroutine runs the body at once up to its first suspension; the World resumes
// it afterwards (after Update for frame and time waits, after the physics step for fixed waits).
// A wait set in frame N never ends before frame N+1. Routines belong to their component: they are
// stopped when it is destroyed or its object is deactivated.

#include "platform/core/Coroutine.h"
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Time.h"

namespace engine {

// What the world tells a routine about the clocks when it decides whether a wait is over.
struct RoutineClock {
    const Time* time = nullptr;
    long fixedSteps = 0;  // number of fixed steps run so far
};

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Realtime, FixedStep, Until, Child };
    Kind kind = Kind::None;
    double until = 0;  // Seconds: game time; Realtime: real time
    int frame = 0;     // frame in which the wait began
    long fixedStep = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        const RoutineClock* clock = nullptr;
        std::coroutine_handle<promise_type> child;  // nested routine being awaited (owned)

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept {
            child.promise().clock = parent.promise().clock;
            child.resume();
            if (child.done()) {
                child.destroy();
                child = {};
                return false;
            }
            parent.promise().child = std::exchange(child, {});
            parent.promise().wait.kind = RoutineWait::Kind::Child;
            return true;
        }
        void await_resume() const noexcept {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{release()}; }

    // Advances a suspended routine if what it waits for is over. `afterFixedStep` tells which
    // of the two resumption points is running. Returns true once the routine has finished.
    static bool Tick(Handle h, bool afterFixedStep);

private:
    Handle handle_;
};

namespace detail {
inline const RoutineClock& ClockOf(Routine::Handle h) { return *h.promise().clock; }
}  // namespace detail

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {RoutineWait::Kind::Seconds, p.clock->time->time + static_cast<double>(seconds),
                  p.clock->time->frameCount, 0, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {RoutineWait::Kind::Realtime, p.clock->time->realtimeSinceStartup + seconds,
                  p.clock->time->frameCount, 0, {}};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {RoutineWait::Kind::NextFrame, 0, p.clock->time->frameCount, 0, {}};
    }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = {RoutineWait::Kind::FixedStep, 0, p.clock->time->frameCount, p.clock->fixedSteps, {}};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto& p = h.promise();
        p.wait = {RoutineWait::Kind::Until, 0, p.clock->time->frameCount, 0, std::move(predicate)};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
