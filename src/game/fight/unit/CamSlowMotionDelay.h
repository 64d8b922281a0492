#pragma once
// Slows the whole game for a moment: the time scale drops to `slowMotionTimeScale` and returns
// to the settings asset's scale (1.0 without it) after `duration` real seconds, so the wait ends
// on time whatever the scale. A new request replaces the running one and restarts the full
// duration.

#include "platform/core/World.h"

namespace game {

class CamSlowMotionDelay : public engine::Component {
    FB_COMPONENT(CamSlowMotionDelay, engine::Component)
public:
    float slowMotionTimeScale = 0.2f;

    void StartSlowMotionDelay(float duration);

    static void describe(engine::TypeBuilder<CamSlowMotionDelay>& t);

private:
    engine::Routine SlowMotion(float duration);
    engine::RoutineHandle running_;
};

}  // namespace game
