#include "platform/ui/Toggle.h"

namespace engine {

FB_REGISTER_COMPONENT(Toggle)

void Toggle::describe(TypeBuilder<Toggle>& t) {
    // Scene files set the state without running the calls: the objects they name may not exist yet.
    t.property<bool>("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(*this, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

}  // namespace engine
