#pragma once
// A value between minValue and maxValue set by dragging along a track. The value shows through
// two optional rectangles, whose anchors the slider drives: fillRect spans from the start of
// the track to the value, handleRect sits at the value. The track is the handle's parent (or
// the fill's parent, or the slider itself). Touching the track moves the handle under the
// finger; grabbing the handle keeps the grab point under the finger while dragging.
//
// Changes by a finger or by SetValue run onValueChanged with the new value (only when it
// changed). Values are clamped to the range and, with wholeNumbers, rounded.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

}  // namespace engine

FB_ENUM_NAMES(engine::SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
              {"TopToBottom", 3})

namespace engine {

class Slider : public Selectable, public IDragHandler {
    FB_COMPONENT(Slider, Selectable)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    static void describe(TypeBuilder<Slider>& t);

    float value() const { return value_; }
    void SetValue(float v);
    // Sets the value (clamped, rounded) without running onValueChanged.
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    // The value's place in the range after clamping and rounding.
    float ClampValue(float v) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;
    // Follows range changes made by code to the public fields.
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* Track() const;
    // The value a finger at `screen` asks for; false when it cannot be converted.
    bool ValueAt(Vector2 screen, float& out) const;
    int axis() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float value_ = 0;
    Vector2 grabOffset_;  // track units from the handle centre to where the finger took it
};

}  // namespace engine
