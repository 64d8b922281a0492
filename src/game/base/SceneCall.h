#pragma once
// Calls an operation by name on the first active component of a type, given by its registered
// name, in the running scene. The shop screens reach a few components of other subsystems this
// way (the wave system's next level, the ad rotation, the player's effect), so a scene that lacks
// them, or a build that does not register them yet, simply gets nothing.

#include <string_view>

#include "platform/core/World.h"

namespace game {

// The first active component of the type (or a subclass of it); null when there is none.
engine::Component* FindComponentByTypeName(engine::World& world, std::string_view type);
// False when there is no such component or it has no such operation.
bool CallInScene(engine::World& world, std::string_view type, std::string_view op, const engine::OpArg& arg = {});

}  // namespace game
