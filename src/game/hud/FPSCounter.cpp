/*
 * Start reads the settings once and either launches the endless measuring coroutine or destroys
 * the object.
 */
#include "game/hud/FPSCounter.h"

#include "game/base/GameSettings.h"

namespace game {

FB_REGISTER_COMPONENT(FPSCounter)

void FPSCounter::describe(engine::TypeBuilder<FPSCounter>& t) {
    t.field("frequency", &FPSCounter::frequency).field("FramesPerSec", &FPSCounter::FramesPerSec);
}

void FPSCounter::Start() {
    label_ = GetComponent<engine::Text>();
    auto settings = GameSettings::Load();
    if (settings && settings->showFPSCounter) {
        if (engine::Text* label = label_.get()) label->SetEnabled(true);
        StartCoroutine(Refresh(), "Refresh");
    } else {
        Destroy(&gameObject());
    }
}

// Each pass samples the frame count and real clock, waits, then samples both again.
engine::Routine FPSCounter::Refresh() {
    for (;;) {
        const int frames = time().frameCount;
        const double since = time().realtimeSinceStartup;
        co_await engine::WaitSeconds{frequency};
        const double elapsed = time().realtimeSinceStartup - since;
        // The wait has already happened, so skipping a pass cannot spin; it also keeps zero out of
        // the division.
        if (elapsed <= 0) continue;  // a clock that stood still gives no measure
        // Divides by the real time passed, not by frequency, so a late wake-up does not skew the
        // result: 31 frames in 0.52 s give 60.
        FramesPerSec = engine::Mathf::RoundToInt(static_cast<float>((time().frameCount - frames) / elapsed));
        if (engine::Text* label = label_.get()) label->text = "FPS:" + std::to_string(FramesPerSec);
    }
}

}  // namespace game
