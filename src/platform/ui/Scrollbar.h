#pragma once
// A scroll bar: a handle of `size` (the visible fraction, 0..1) that moves along its track (the
// handle's parent) as `value` goes from 0 to 1. Dragging the handle moves it with the finger;
// touching the track elsewhere brings the handle's centre under the finger. numberOfSteps > 1
// snaps the value to that many evenly spaced steps. A ScrollRect links to scroll bars both ways.
//
// Changes by a finger or by SetValue run onValueChanged with the new value (only when it
// changed).

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace engine

FB_ENUM_NAMES(engine::ScrollbarDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
              {"TopToBottom", 3})

namespace engine {

class Scrollbar : public Selectable, public IDragHandler {
    FB_COMPONENT(Scrollbar, Selectable)
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    int numberOfSteps = 0;
    UiEvent<float> onValueChanged;

    static void describe(TypeBuilder<Scrollbar>& t);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    // The value after clamping to 0..1 and snapping to the steps.
    float ClampValue(float v) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* Track() const;
    bool ValueAt(Vector2 screen, float& out) const;
    int axis() const {
        return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    }

    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0;  // track units along the axis from the handle centre to the finger
};

}  // namespace engine
