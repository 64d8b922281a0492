#include "game/fight/unit/CamSlowMotionDelay.h"

#include "game/base/GamePause.h"
#include "game/base/GameSettings.h"

namespace game {

FB_REGISTER_COMPONENT(CamSlowMotionDelay)

void CamSlowMotionDelay::describe(engine::TypeBuilder<CamSlowMotionDelay>& t) {
    t.field("slowMotionTimeScale", &CamSlowMotionDelay::slowMotionTimeScale)
        .op("StartSlowMotionDelay", &CamSlowMotionDelay::StartSlowMotionDelay);
}

void CamSlowMotionDelay::StartSlowMotionDelay(float duration) {
    // A slow motion in progress ends without restoring the scale: the new one takes over.
    if (running_) StopCoroutine(running_);
    running_ = StartCoroutine(SlowMotion(duration), "SlowMotion");
}

engine::Routine CamSlowMotionDelay::SlowMotion(float duration) {
    engine::Time& clock = time();
    clock.timeScale = slowMotionTimeScale;
    const double start = clock.realtimeSinceStartup;
    while (clock.realtimeSinceStartup - start < duration) co_await engine::NextFrame{};
    running_ = {};
    // The player paused meanwhile: the game stays stopped until the pause panel resumes it.
    if (GamePause::paused) co_return;
    auto settings = GameSettings::Load();
    clock.timeScale = settings ? settings->timeScale : 1.0f;
}

}  // namespace game
