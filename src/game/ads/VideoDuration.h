#pragma once
// Cool-down covers over the rewarded-video buttons: each button is moved under its cover at
// start (the covers start hidden); pressing a video button shows its cover for a fixed time of
// game time - 180 s for the third, 1240 s for the first two together. A root object survives
// scene loads; on a screen of a level's UI the covers last as long as the screen.

#include "platform/core/World.h"

namespace game {

class VideoDuration : public engine::Component {
    FB_COMPONENT(VideoDuration, engine::Component)
public:
    static constexpr float kTimer3Seconds = 180.0f;
    static constexpr float kTimers12Seconds = 1240.0f;

    engine::Ref<engine::GameObject> video1, video2, video3;
    engine::Ref<engine::GameObject> timer1, timer2, timer3;

    void videoTimer();
    void videoTimer2();
    void timerdesibel();
    void timerdesibel2();

    void Start() override;

    static void describe(engine::TypeBuilder<VideoDuration>& t);
};

}  // namespace game
