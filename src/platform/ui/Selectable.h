#pragma once
// Base of the elements a finger works (Button, Toggle, Slider, Scrollbar): whether it takes
// touches, and the tint of its target graphic that shows its state - normal, pressed (while a
// finger that went down on it is held) or disabled (not interactable). Tints multiply the
// graphic's colour and change at once.

#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    FB_COMPONENT(Selectable, Component)
public:
    bool interactable = true;
    // Empty: the first graphic on the same object, taken at Awake (or at Start, for code that
    // adds the graphic after the button).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(TypeBuilder<Selectable>& t);

    // Takes touches now: interactable, active and enabled, and no CanvasGroup above says no.
    bool IsInteractable() const;
    bool isPressed() const { return pressCount_ > 0; }
    // The tint for the current state.
    Color StateTint() const;
    // Puts the state's tint on the target graphic (the UI service does it before each draw).
    void UpdateTint();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int pressCount_ = 0;  // fingers down on it (several fingers may press one element)
};

}  // namespace engine
