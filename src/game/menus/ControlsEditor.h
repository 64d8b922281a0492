#pragma once
// The touch-layout editor, a screen over the live touch controls: drag a control to move it,
// drag the dot on its ring to resize it, set its opacity with the slider; switches for the grid,
// the floating stick, the fade at rest and the left-handed mirror; RESET brings the default
// back. A move that would break the layout's rules (ControlLayout) is refused: the control stays
// at its last good place and the ring turns red with the reason. Every accepted change is
// stored at once, for every scene.

#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class TouchLayout;

class ControlsEditor : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
    FB_COMPONENT(ControlsEditor, engine::Component)
public:
    engine::Ref<engine::RectTransform> selection;  // the ring round the chosen control
    engine::Ref<engine::RectTransform> handle;     // the resize dot on it
    engine::Ref<engine::GameObject> grid;
    engine::Ref<engine::Slider> opacity;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Text> gridLabel, stickLabel, fadeLabel, handLabel;
    float handleReach = 36;  // canvas units round the dot that grab it
    std::string backTo = "SETTINGS";

    void ToggleGrid();
    void ToggleFloating();
    void ToggleFade();
    void ToggleLeftHanded();
    void ResetLayout();
    void Opacity(float value);
    void Done();

    // The chosen control (an index of TouchLayout::controls()), -1 for none.
    int selected() const { return selected_; }
    void Select(int index);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<ControlsEditor>& t);

private:
    TouchLayout* layout();
    void refreshLabels();
    void say(const std::string& text, bool fault);

    engine::Ref<TouchLayout> layout_;
    int selected_ = -1;
    enum class Grab { None, Move, Resize } grab_ = Grab::None;
    engine::Vector2 grabOffset_;
    bool refused_ = false;
};

}  // namespace game
