#pragma once
// A second bootstrap type that scenes may carry; it has no fields and does nothing.

#include "platform/core/World.h"

namespace game {

class LevelInit2 : public engine::Component {
    FB_COMPONENT(LevelInit2, engine::Component)
};

}  // namespace game
