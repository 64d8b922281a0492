#include "platform/app/window/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer() { Reset(); }

double FramePacer::PeriodFor(int targetRate) {
    int rate = targetRate > 0 ? targetRate : kDefaultRate;
    return 1.0 / static_cast<double>(rate);
}

void FramePacer::Reset() {
    last_ = Clock::now();
    deadline_ = last_;
}

double FramePacer::Measure() {
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    deadline_ = now;
    return seconds;
}

double FramePacer::Wait(int targetRate) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PeriodFor(targetRate)));
    deadline_ += period;
    Clock::time_point now = Clock::now();
    if (now > deadline_ + period) {
        deadline_ = now;  // too far behind: start a new schedule
    } else {
        // Sleep most of the way (sleeps overshoot by up to a millisecond), then yield to the end.
        const auto spin = std::chrono::milliseconds(1);
        if (deadline_ - now > spin) std::this_thread::sleep_until(deadline_ - spin);
        while (Clock::now() < deadline_) std::this_thread::yield();
        now = Clock::now();
    }
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

}  // namespace engine
