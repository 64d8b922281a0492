/*
 * Turns touches into named press and release events for the input manager. held_ pairs the two
 * halves: a press sets it, and whichever comes first of finger-up and disabling ends it through
 * release().
 */
#include "game/input/UIButton.h"

namespace game {

FB_REGISTER_COMPONENT(UIButton)

void UIButton::describe(engine::TypeBuilder<UIButton>& t) {
    t.field("actionDown", &UIButton::actionDown)
        .field("actionUp", &UIButton::actionUp)
        .field("inputmanager", &UIButton::inputmanager);
}

void UIButton::OnPointerDown(engine::PointerEventData&) {
    held_ = true;
    if (InputManager* m = inputmanager.get(); m && !actionDown.empty())
        m->OnTouchScreenInputEvent(actionDown, BUTTONSTATE::PRESS);
}

void UIButton::OnPointerUp(engine::PointerEventData&) {
    // A finger lifted after the button was hidden has had its release already.
    if (held_) release();
}

void UIButton::OnDisable() {
    if (held_) release();
}

void UIButton::release() {
    // Cleared before the event goes out, so a handler that disables this button cannot raise a
    // second release.
    held_ = false;
    if (InputManager* m = inputmanager.get(); m && !actionUp.empty())
        m->OnTouchScreenInputEvent(actionUp, BUTTONSTATE::RELEASE);
}

void UIButton::Update() {
    if (!inputmanager) inputmanager = FindObjectOfType<InputManager>();
}

}  // namespace game
