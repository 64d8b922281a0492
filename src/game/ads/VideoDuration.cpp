#include "game/ads/VideoDuration.h"

namespace game {

FB_REGISTER_COMPONENT(VideoDuration)

void VideoDuration::describe(engine::TypeBuilder<VideoDuration>& t) {
    t.field("video1", &VideoDuration::video1)
        .field("video2", &VideoDuration::video2)
        .field("video3", &VideoDuration::video3)
        .field("timer1", &VideoDuration::timer1)
        .field("timer2", &VideoDuration::timer2)
        .field("timer3", &VideoDuration::timer3)
        .op("videoTimer", &VideoDuration::videoTimer)
        .op("videoTimer2", &VideoDuration::videoTimer2)
        .op("timerdesibel", &VideoDuration::timerdesibel)
        .op("timerdesibel2", &VideoDuration::timerdesibel2);
}

namespace {
void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void VideoDuration::Start() {
    // Only a root object survives on its own; on a screen of a level's UI, surviving would carry
    // the whole UI into the next scene beside the new one, so there the covers last as long as
    // their screen.
    if (!gameObject().transform().parent()) world().DontDestroyOnLoad(&gameObject());
    const engine::Ref<engine::GameObject>* videos[] = {&video1, &video2, &video3};
    const engine::Ref<engine::GameObject>* timers[] = {&timer1, &timer2, &timer3};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject* timer = timers[k]->get();
        if (!timer) continue;
        timer->SetActive(false);
        if (engine::GameObject* video = videos[k]->get()) video->transform().SetPosition(timer->transform().position());
    }
}

void VideoDuration::videoTimer() {
    show(timer3, true);
    Invoke("timerdesibel", kTimer3Seconds);
}

void VideoDuration::videoTimer2() {
    show(timer1, true);
    show(timer2, true);
    Invoke("timerdesibel2", kTimers12Seconds);
}

void VideoDuration::timerdesibel() { show(timer3, false); }

void VideoDuration::timerdesibel2() {
    show(timer1, false);
    show(timer2, false);
}

}  // namespace game
