/*
 * Blinks a label from a coroutine that sets its visibility once a frame until the duration has
 * passed. Both the end of the coroutine and OnDisable leave the label shown.
 */
#include "game/ui/ButtonFlicker.h"

#include <cmath>

namespace game {

FB_REGISTER_COMPONENT(ButtonFlicker)

void ButtonFlicker::describe(engine::TypeBuilder<ButtonFlicker>& t) {
    t.field("buttonText", &ButtonFlicker::buttonText)
        .field("flickerSpeed", &ButtonFlicker::flickerSpeed)
        .field("flickerDuration", &ButtonFlicker::flickerDuration)
        .op("StartButtonFlicker", &ButtonFlicker::StartButtonFlicker)
        .op("Flicker", &ButtonFlicker::Flicker);
}

void ButtonFlicker::StartButtonFlicker() { StartCoroutine(Flicker(), "Flicker"); }

engine::Routine ButtonFlicker::Flicker() {
    float t = 0;
    while (t < flickerDuration) {
        // At the default speed of 40 the sine makes about 6.4 cycles a second, shown for half of
        // each.
        if (engine::Text* label = buttonText.get()) label->SetEnabled(std::sin(time().time * flickerSpeed) > 0);
        t += time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (engine::Text* label = buttonText.get()) label->SetEnabled(true);
}

// Disabling can fall in a hidden phase of the blink, so the label is switched back on here.
void ButtonFlicker::OnDisable() {
    if (engine::Text* label = buttonText.get()) label->SetEnabled(true);
}

}  // namespace game
