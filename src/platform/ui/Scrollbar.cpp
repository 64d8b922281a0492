/*
 * Maps a value from 0 to 1 onto the handle's anchors within its parent rectangle, the track, and
 * maps pointer positions back to a value. All value changes pass through Set, which clamps,
 * redraws and then optionally notifies. A press records where the handle was grabbed, and later
 * drags reuse that offset in ValueAt.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace engine {

FB_REGISTER_COMPONENT(Scrollbar)

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
    t.field("handleRect", &Scrollbar::handleRect)
        .field("direction", &Scrollbar::direction)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .property<float>("size", &Scrollbar::size, &Scrollbar::SetSize)
        // Scene files set the value without running the calls (their targets may not exist yet).
        .property<float>("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify)
        .field("onValueChanged", &Scrollbar::onValueChanged)
        .op("SetValue", &Scrollbar::SetValue);
}

float Scrollbar::ClampValue(float v) const {
    // Non-finite input becomes 0. With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and yields 0.25; with
    // one step or fewer the value stays continuous.
    v = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    v = ClampValue(v);
    // Compared after rounding, so dragging within one step raises no event. The value and handle
    // are updated first, so listeners see the new state.
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(*this, v);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    // The handle covers size_ of the track, so its start travels only the rest: value 0.5 and size
    // 0.25 span 0.375 to 0.625. Reversed, value 0 starts at 0.75.
    float start = value_ * (1 - size_);
    if (reversed()) start = 1 - size_ - start;
    Vector2 mn{0, 0}, mx{1, 1};
    int a = axis();
    (a == 0 ? mn.x : mn.y) = start;
    (a == 0 ? mx.x : mx.y) = start + size_;
    // This runs every frame; the comparison avoids a needless rebuild of the handle.
    if (handle->anchorMin() != mn || handle->anchorMax() != mx) handle->SetAnchors(mn, mx);
}

RectTransform* Scrollbar::Track() const {
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    return nullptr;
}

// The inverse of UpdateVisuals. On a track 200 long with size 0.25 the centre travels 150, so a
// point 100 along gives (100 - 25) / 150 = 0.5. Fails when the handle fills the track, as there is
// no travel to divide by.
bool Scrollbar::ValueAt(Vector2 screen, float& out) const {
    RectTransform* track = Track();
    Vector2 local;
    if (!track || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, screen, local)) return false;
    Rect r = track->rect();
    int a = axis();
    float len = a == 0 ? r.width : r.height;
    float free = len * (1 - size_);  // the distance the handle's centre travels
    if (!(free > 0)) return false;
    float centre = (a == 0 ? local.x - r.x : local.y - r.y) - grabOffset_;
    float n = (centre - len * size_ * 0.5f) / free;
    n = Mathf::Clamp01(n);
    out = reversed() ? 1 - n : n;
    return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Cleared first, so a press on the bare track centres the handle under the pointer.
    grabOffset_ = 0;
    RectTransform* handle = handleRect.get();
    RectTransform* track = Track();
    if (!handle || !track) return;
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position)) {
        Vector3 corners[4];
        handle->GetWorldCorners(corners);
        Vector2 centre, finger;
        // The midpoint of opposite corners is the handle's centre whatever its pivot. Keeping the
        // distance to it stops the handle from jumping when the drag begins.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, ((corners[0] + corners[2]) * 0.5f).xy(),
                                                                     centre) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, finger))
            grabOffset_ = axis() == 0 ? finger.x - centre.x : finger.y - centre.y;
        return;
    }
    float v;
    if (ValueAt(e.position, v)) SetValue(v);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    float v;
    if (ValueAt(e.position, v)) SetValue(v);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    // Puts the stored value through clamping and steps again, without raising an event.
    SetValueWithoutNotify(value_);
}

// Catches changes to the handle or direction that did not go through a setter.
void Scrollbar::LateUpdate() { UpdateVisuals(); }

}  // namespace engine
