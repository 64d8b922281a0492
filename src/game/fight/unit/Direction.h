#pragma once
// Facing of a fighting unit. The values are sign factors along world X, so they appear in
// arithmetic: screen right is world -X, hence Right is -1. Only Left and Right are ever assigned;
// a facing field that was never assigned holds 0, which matches neither.

#include "platform/data/Reflect.h"

namespace game {

enum class DIRECTION {
    Right = -1,
    Left = 1,
    Up = 2,
    Down = -2,
};

// The facing as the number the movement and hit-box rules multiply by.
inline int FacingValue(DIRECTION d) { return static_cast<int>(d); }

}  // namespace game

FB_ENUM_NAMES(game::DIRECTION, {"Right", -1}, {"Left", 1}, {"Up", 2}, {"Down", -2})
