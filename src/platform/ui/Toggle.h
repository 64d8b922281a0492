#pragma once
// An on/off switch: a tap flips isOn and runs onValueChanged with the new state. Its graphic
// (a check mark) is enabled while it is on.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    FB_COMPONENT(Toggle, Selectable)
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    static void describe(TypeBuilder<Toggle>& t);

    bool isOn() const { return isOn_; }
    // Changes the state and, when it changed, runs onValueChanged.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine
