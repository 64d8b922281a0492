#pragma once
// Frame timing, owned by the World. Game time stops when timeScale is 0; unscaled and real time
// keep running. During a fixed step, time and deltaTime read as the fixed clock and step.

namespace engine {

struct Time {
    float time = 0;               // game time of this frame (fixed time inside a fixed step)
    float deltaTime = 0;          // scaled frame time (fixedDeltaTime inside a fixed step)
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;          // game time reached by the fixed steps
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0;  // wall clock in windowed runs, the frame clock headless
    int frameCount = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest game-time step of one frame
    int targetFrameRate = -1;              // -1: the platform's default pacing
    bool inFixedTimeStep = false;
};

}  // namespace engine
