#pragma once
// The red-light rule for the thumb stick. Once the light ("redgreen3") has been red for
// kRedGrace seconds of game time without a break, a stick whose knob is away from the centre
// is let go, its shot sounds and the player is eliminated, once per level. A player past the
// finish is never eliminated, and its stick input is stopped every frame.
//
// It sits beside the red-light clock and asks the stick (input) whether its knob is off centre;
// the stick itself knows nothing of the light.

#include "platform/core/World.h"

namespace game {

class UIJoystick;

class RedLightStick : public engine::Component {
    FB_COMPONENT(RedLightStick, engine::Component)
public:
    static constexpr float kRedGrace = 2.1f;

    // The check itself, for the stick given or, without one, every stick of the scene: stops
    // and eliminates the player whose knob is off centre on red while "PlayerDeath" says it has
    // not yet been.
    void Death();

    void Update() override;

    static void describe(engine::TypeBuilder<RedLightStick>& t);

private:
    void check(UIJoystick& stick);

    float redSince_ = -1.0f;  // game time the current red began; negative while not red
};

}  // namespace game
