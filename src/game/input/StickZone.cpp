/*
 * Passes a touch in the zone on to the on-screen joystick, with `held_` marking the time between a
 * press and its release so that each accepted press is ended once.
 */
#include "game/input/StickZone.h"

#include "game/input/TouchLayout.h"
#include "game/input/UIJoystick.h"

namespace game {

FB_REGISTER_COMPONENT(StickZone)

void StickZone::describe(engine::TypeBuilder<StickZone>& t) {
    t.field("joystick", &StickZone::joystick).field("layout", &StickZone::layout);
}

void StickZone::OnPointerDown(engine::PointerEventData& e) {
    UIJoystick* stick = joystick.get();
    if (!stick) return;
    // The stick moves first, so that it takes the press at its new place.
    if (TouchLayout* l = layout.get()) l->MoveStickTo(e.position);
    held_ = true;
    stick->OnPointerDown(e);
}

void StickZone::OnDrag(engine::PointerEventData& e) {
    if (UIJoystick* stick = joystick.get(); stick && held_) stick->OnDrag(e);
}

void StickZone::OnPointerUp(engine::PointerEventData& e) {
    if (!held_) return;
    // Cleared first, so a later OnDisable does not release again.
    held_ = false;
    if (UIJoystick* stick = joystick.get()) stick->OnPointerUp(e);
    if (TouchLayout* l = layout.get()) l->StickHome();
}

void StickZone::OnDisable() {
    if (!held_) return;
    held_ = false;
    // No pointer event comes with a disable, so a blank one releases the stick, which would
    // otherwise stay pushed.
    engine::PointerEventData lifted;
    if (UIJoystick* stick = joystick.get()) stick->OnPointerUp(lifted);
    if (TouchLayout* l = layout.get()) l->StickHome();
}

}  // namespace game
