#pragma once
// A frame-rate label: when the settings ask for it, shows "FPS:" and the frames per second
// measured over every `frequency` seconds; otherwise it removes its whole object in its first
// frame.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class FPSCounter : public engine::Component {
    FB_COMPONENT(FPSCounter, engine::Component)
public:
    float frequency = 0.5f;
    int FramesPerSec = 0;  // the last measured value

    void Start() override;
    engine::Routine Refresh();

    static void describe(engine::TypeBuilder<FPSCounter>& t);

private:
    engine::Ref<engine::Text> label_;
};

}  // namespace game
