#pragma once
// The first screen's actions: start playing (the HUD replaces the first screen and the
// contestants of a red-light level get their first green), and go on to the wave system's
// next scene.

#include "platform/core/World.h"

namespace game {

class FarstScren : public engine::Component {
    FB_COMPONENT(FarstScren, engine::Component)
public:
    void Start() override;
    // The play button.
    void DisableAllScreens();
    // The button for the wave system's next scene.
    void DisableAllScreens2();

    static void describe(engine::TypeBuilder<FarstScren>& t);
};

}  // namespace game
