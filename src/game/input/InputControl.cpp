/*
 * Registers the key binding record and describes its three fields by name.
 */
#include "game/input/InputControl.h"

namespace game {

FB_REGISTER_RECORD(InputControl)

void InputControl::describe(engine::TypeBuilder<InputControl>& t) {
    t.field("Action", &InputControl::Action).field("inputType", &InputControl::inputType).field("key", &InputControl::key);
}

}  // namespace game
