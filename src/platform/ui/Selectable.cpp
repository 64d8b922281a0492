/*
 * Keeps the press count and enabled state of a touchable element and turns them into a tint.
 * Pointer downs and ups move the count, StateTint derives the colour, and UpdateTint writes it to
 * the graphic. While enabled, the element is registered with the UI service, which refreshes the
 * tint each frame.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(Selectable)

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

Color Selectable::StateTint() const {
    // Disabled wins over pressed, so an element switched off while held shows disabledColor.
    if (!IsInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::UpdateTint() {
    if (Graphic* g = targetGraphic.get()) g->SetTint(StateTint());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) ++pressCount_;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // An up may follow a down that was not counted; a negative count would hide the next press.
    if (pressCount_ > 0) --pressCount_;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::OnEnable() {
    if (auto* ui = world().GetSubsystem<UiSubsystem>()) ui->Register(this);
    UpdateTint();
}

void Selectable::OnDisable() {
    if (auto* ui = world().GetSubsystem<UiSubsystem>()) ui->Unregister(this);
    // A finger may still be down; it gets no up once we are disabled, so forget it.
    pressCount_ = 0;
    // Once unregistered, the service no longer refreshes the tint, so this one stays.
    if (Graphic* g = targetGraphic.get()) g->SetTint(normalColor);
}

}  // namespace engine
