/*
 * A tap and a direct call to Click share one path, so both pass the IsInteractable check before
 * onClick runs.
 */
#include "platform/ui/Button.h"

namespace engine {

FB_REGISTER_COMPONENT(Button)

void Button::describe(TypeBuilder<Button>& t) { t.field("onClick", &Button::onClick).op("Click", &Button::Click); }

void Button::Click() {
    if (IsInteractable()) onClick.Invoke(*this);
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace engine
