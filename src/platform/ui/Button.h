#pragma once
// A button: a tap (down and up over it) runs onClick, when it is interactable.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    FB_COMPONENT(Button, Selectable)
public:
    UiEvent<> onClick;

    static void describe(TypeBuilder<Button>& t);

    // Runs onClick as a tap would; nothing when the button is not interactable.
    void Click();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
