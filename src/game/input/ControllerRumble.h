#pragma once
// A blow felt in the hands: the controller rumbles while one is in use (ControllerPresence).
// Callers decide whether the player wants it (the hit-feel switch).

#include "platform/core/World.h"

namespace game {

enum class RumbleKind { Blocked, Light, Medium, Heavy };

// Asks the input service to rumble for a blow of that kind; false when no controller is in use.
bool RumbleForBlow(engine::World& world, RumbleKind kind);

}  // namespace game
