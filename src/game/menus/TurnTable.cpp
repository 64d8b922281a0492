/*
 * Adds a yaw step to the object's local rotation each frame, scaled by frame time: 30 degrees per
 * second over 0.02 seconds gives 0.6 degrees.
 */
#include "game/menus/TurnTable.h"

namespace game {

FB_REGISTER_COMPONENT(TurnTable)

void TurnTable::describe(engine::TypeBuilder<TurnTable>& t) {
    t.field("degreesPerSecond", &TurnTable::degreesPerSecond);
}

void TurnTable::Update() {
    engine::Transform& t = transform();
    t.SetLocalRotation(engine::Quaternion::Euler(0, degreesPerSecond * time().deltaTime, 0) * t.localRotation());
}

}  // namespace game
