#pragma once
// One named screen of a UI: the root object that is shown by activating it, and whether the
// touch-screen controls go with it.

#include <string>

#include "platform/core/World.h"

namespace game {

struct UI_Screen {
    FB_RECORD(UI_Screen)
    std::string UI_Name;  // matched exactly
    engine::Ref<engine::GameObject> UI_Gameobject;
    bool showTouchControls = false;

    static void describe(engine::TypeBuilder<UI_Screen>& t);
};

}  // namespace game
