#pragma once
// The kinds of input source and the states of an action button. The numbers are fixed.

#include "platform/data/Reflect.h"

namespace game {

enum class INPUTTYPE { KEYBOARD = 0, JOYPAD = 5, TOUCHSCREEN = 10 };

// The input manager raises PRESS and RELEASE only.
enum class BUTTONSTATE { PRESS = 0, RELEASE = 5, HOLD = 10 };

}  // namespace game

FB_ENUM_NAMES(game::INPUTTYPE, {"KEYBOARD", 0}, {"JOYPAD", 5}, {"TOUCHSCREEN", 10})
FB_ENUM_NAMES(game::BUTTONSTATE, {"PRESS", 0}, {"RELEASE", 5}, {"HOLD", 10})
