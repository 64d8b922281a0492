/*
 * Fades a picture and an optional caption in repeated cycles, with t counting down from 1 to 0.
 * ActivateHandPointer sets the flag and the start time, and Update does the rest frame by frame.
 * The flag only lets a new cycle begin, so clearing it leaves a running fade to finish.
 */
#include "game/level/HandPointer.h"

#include "game/base/GlobalAudioPlayer.h"

namespace game {

FB_REGISTER_COMPONENT(HandPointer)

void HandPointer::describe(engine::TypeBuilder<HandPointer>& t) {
    t.field("sprite", &HandPointer::sprite)
        .field("caption", &HandPointer::caption)
        .field("speed", &HandPointer::speed)
        .field("delayBeforeStart", &HandPointer::delayBeforeStart)
        .field("sfx", &HandPointer::sfx).names("sound")
        .field("alphaCurve", &HandPointer::alphaCurve)
        .field("HandActive", &HandPointer::HandActive)
        .field("t", &HandPointer::t)
        .field("startTime", &HandPointer::startTime)
        .op("ActivateHandPointer", &HandPointer::ActivateHandPointer)
        .op("DeActivateHandPointer", &HandPointer::DeActivateHandPointer);
}

void HandPointer::Awake() {
    // Kept before the first fade, since show overwrites the caption's alpha.
    if (caption) captionAlpha_ = caption->color.a;
    show(false, 0);
}

void HandPointer::show(bool on, float alpha) {
    if (sprite) {
        sprite->SetEnabled(on);
        if (on) sprite->color = engine::Color{1, 1, 1, alpha};
    }
    if (caption) {
        caption->SetEnabled(on);
        if (on) caption->color.a = captionAlpha_ * alpha;
    }
}

void HandPointer::ActivateHandPointer() {
    HandActive = true;
    startTime = time().time + delayBeforeStart;
}

void HandPointer::DeActivateHandPointer() { HandActive = false; }

void HandPointer::Update() {
    const float now = time().time;
    // At speed 0.8 a cycle lasts 1 / 0.8 = 1.25 seconds. Activating again mid-fade hides the hand
    // and holds t until the new start time.
    if (t > 0 && now > startTime) {
        t -= time().deltaTime * speed;
        show(true, alphaCurve.Evaluate(1 - t));
    } else {
        show(false, 0);
    }
    if (HandActive && t <= 0 && now > startTime) {
        t = 1;
        if (!sfx.empty()) GlobalAudioPlayer::PlaySFX(sfx);
    }
}

}  // namespace game
