#pragma once
// Makes a button's label blink for a moment when its choice is made: the label shows while
// sin(game time x flickerSpeed) > 0, for flickerDuration seconds, then stays shown. Disabling the
// button's object shows the label again.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class ButtonFlicker : public engine::Component {
    FB_COMPONENT(ButtonFlicker, engine::Component)
public:
    engine::Ref<engine::Text> buttonText;
    float flickerSpeed = 40.0f;
    float flickerDuration = 1.0f;

    void StartButtonFlicker();
    engine::Routine Flicker();

    void OnDisable() override;

    static void describe(engine::TypeBuilder<ButtonFlicker>& t);
};

}  // namespace game
