#pragma once
// Turns its object about the vertical axis at a steady speed (game time): the stand that shows
// the characters in the selection screen and the shop.

#include "platform/core/World.h"

namespace game {

class TurnTable : public engine::Component {
    FB_COMPONENT(TurnTable, engine::Component)
public:
    float degreesPerSecond = 30.0f;

    void Update() override;

    static void describe(engine::TypeBuilder<TurnTable>& t);
};

}  // namespace game
