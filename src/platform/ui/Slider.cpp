/*
 * Turns finger positions into a clamped value and shows that value by moving the anchors of the
 * fill and the handle. A press or drag goes through ValueAt to SetValue and Set, which stores the
 * value, updates the rectangles and then raises the event. The grab offset is fixed at the press
 * and applied to the drags that follow.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace engine {

FB_REGISTER_COMPONENT(Slider)

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        // Scene files set the value without running the calls (their targets may not exist yet).
        .property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue);
}

float Slider::ClampValue(float v) const {
    // The bounds are sorted, so a range written backwards (minValue 10, maxValue 0) still clamps
    // to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities fall to the lower bound. A stored NaN would differ from itself and
    // count as a change on every Set.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n))); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    bool changed = v != value_;
    value_ = v;
    // The rectangles are updated even when the value is unchanged; OnEnable relies on this.
    // Listeners run last, so they already see the new value.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(*this, v);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    Vector2 lo{0, 0}, hi{1, 1};
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = lo, mx = hi;
        // At n = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed; the other axis keeps the full
        // 0..1.
        if (reversed()) (a == 0 ? mn.x : mn.y) = 1 - n;
        else (a == 0 ? mx.x : mx.y) = n;
        // LateUpdate comes here every frame, so anchors are set only when they differ.
        if (fill->anchorMin() != mn || fill->anchorMax() != mx) fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn = lo, mx = hi;
        float at = reversed() ? 1 - n : n;
        (a == 0 ? mn.x : mn.y) = at;
        (a == 0 ? mx.x : mx.y) = at;
        if (handle->anchorMin() != mn || handle->anchorMax() != mx) handle->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::Track() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return dynamic_cast<RectTransform*>(&transform());
}

bool Slider::ValueAt(Vector2 screen, float& out) const {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, screen, local)) return false;
    local -= grabOffset_;
    Rect r = track->rect();
    float len = axis() == 0 ? r.width : r.height;
    // Written as a negation so that a NaN length is refused along with zero, before the division.
    if (!(len > 0)) return false;
    // With r.x = -100, a width of 200 and local.x = 40 after the offset, n is 140 / 200 = 0.7, or
    // 0.3 when reversed.
    float n = axis() == 0 ? (local.x - r.x) / len : (local.y - r.y) / len;
    n = Mathf::Clamp01(n);
    if (reversed()) n = 1 - n;
    out = Mathf::LerpUnclamped(minValue, maxValue, n);
    return true;
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Clears the offset of an earlier grab, which would otherwise shift a jump to the touched
    // point.
    grabOffset_ = {};
    // Taking the handle keeps the grab point under the finger; elsewhere the handle jumps.
    RectTransform* handle = handleRect.get();
    RectTransform* track = Track();
    if (handle && track && handle != track && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position)) {
        Vector2 onTrack, centreOnTrack;
        Vector3 corners[4];
        handle->GetWorldCorners(corners);
        Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, onTrack) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, centre.xy(), centreOnTrack))
            grabOffset_ = onTrack - centreOnTrack;
        // Taking the handle leaves the value alone; it changes only once a drag moves the finger.
        return;
    }
    float v;
    if (ValueAt(e.position, v)) SetValue(v);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    float v;
    if (ValueAt(e.position, v)) SetValue(v);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    SetValueWithoutNotify(value_);
}

void Slider::LateUpdate() {
    // If code lowers maxValue from 1 to 0.5 while the value is 0.8, the value becomes 0.5 without
    // an event.
    if (ClampValue(value_) != value_) SetValueWithoutNotify(value_);
    else UpdateVisuals();
}

}  // namespace engine
