/*
 * Pulses a sprite by running t down from 1 to 0 and using it to read the alpha curve. Activation
 * only sets a flag and a start time; Update does the fading and starts a new pulse, with its
 * sound, for as long as the flag stays set.
 */
#include "enemies/HandPointer.h"

#include "frame/GlobalAudioPlayer.h"

namespace game {

FB_REGISTER_COMPONENT(HandPointer)

void HandPointer::describe(engine::TypeBuilder<HandPointer>& t) {
    t.field("sprite", &HandPointer::sprite)
        .field("speed", &HandPointer::speed)
        .field("delayBeforeStart", &HandPointer::delayBeforeStart)
        .field("sfx", &HandPointer::sfx)
        .field("alphaCurve", &HandPointer::alphaCurve)
        .field("HandActive", &HandPointer::HandActive)
        .field("t", &HandPointer::t)
        .field("startTime", &HandPointer::startTime)
        .op("ActivateHandPointer", &HandPointer::ActivateHandPointer)
        .op("DeActivateHandPointer", &HandPointer::DeActivateHandPointer);
}

void HandPointer::Awake() {
    if (sprite) sprite->SetEnabled(false);
}

void HandPointer::ActivateHandPointer() {
    HandActive = true;
    startTime = time().time + delayBeforeStart;
}

// A pulse under way still fades to its end; clearing the flag just prevents the next one.
void HandPointer::DeActivateHandPointer() { HandActive = false; }

void HandPointer::Update() {
    const float now = time().time;
    if (t > 0 && now > startTime) {
        t -= time().deltaTime * speed;
        if (sprite) {
            sprite->SetEnabled(true);
            // The curve is read forwards as t falls, so t = 0.75 samples it at 0.25. The last step
            // can take t below 0 and the sample slightly past 1.
            sprite->color = engine::Color{1, 1, 1, alphaCurve.Evaluate(1 - t)};
        }
    } else if (sprite) {
        sprite->SetEnabled(false);
    }
    if (HandActive && t <= 0 && now > startTime) {
        t = 1;
        if (!sfx.empty()) GlobalAudioPlayer::PlaySFX(sfx);
    }
}

}  // namespace game
