/*
 * Exposes the state to data as a field, and its numeric setter as "SetState".
 */
#include "game/fight/unit/UnitState.h"

namespace game {

FB_REGISTER_COMPONENT(UnitState)

void UnitState::describe(engine::TypeBuilder<UnitState>& t) {
    t.field("currentState", &UnitState::currentState).op("SetState", &UnitState::SetStateNumber);
}

}  // namespace game
