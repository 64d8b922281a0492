#pragma once
// Keeps the windowed loop at a target frame rate when the display's vsync does not (vsync off,
// offscreen, or a target below the display rate) and measures the real time of each frame.
//
// Deadlines advance by whole periods from the previous one, so small oversleeps do not add up;
// after a frame that ran more than a period late the schedule restarts from now instead of
// rushing to catch up.

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frame rate used when the game asks for the platform default (-1) or nonsense (0).
    static constexpr int kDefaultRate = 60;

    FramePacer();

    // Waits until the next frame may start at `targetRate` frames per second, then returns the
    // seconds since the previous frame started.
    double Wait(int targetRate);
    // The seconds since the previous frame started, without waiting (the display's vsync paces).
    double Measure();
    // Forgets the previous frame (after a pause), so the pause does not count as frame time.
    void Reset();

    // Seconds between frames for a target rate (-1 and 0 give the default rate).
    static double PeriodFor(int targetRate);

private:
    Clock::time_point last_;
    Clock::time_point deadline_;
};

}  // namespace engine
