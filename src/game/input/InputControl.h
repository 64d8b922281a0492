#pragma once
// One key binding of the input manager: the action it raises and the key or joypad button.

#include <string>

#include "game/input/InputTypes.h"
#include "game/input/KeyCodeNames.h"

namespace game {

struct InputControl {
    FB_RECORD(InputControl)
    std::string Action;
    INPUTTYPE inputType = INPUTTYPE::KEYBOARD;  // informational: the list it is in decides
    engine::KeyCode key = engine::KeyCode::None;

    static void describe(engine::TypeBuilder<InputControl>& t);
};

}  // namespace game
