/*
 * Moves the content by writing its anchored position, from three sources: drag events, the
 * per-frame glide or spring in LateUpdate, and scroll bar or normalized-position calls. All of
 * them rest on Bounds, which measures content and view in the viewport's local space, and most on
 * CalculateOffset, which tells how far the content has to go back. Drag events only place the
 * content; LateUpdate derives the velocity from the distance covered between frames, and that
 * velocity drives the glide after release. The scroll bars are refreshed at the end of each
 * LateUpdate that has content.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/ui/RectTransformUtility.h"

namespace engine {

FB_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::describe(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .property<Vector2>("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity)
        .op("StopMovement", &ScrollRect::StopMovement);
}

namespace {

float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float At(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Resistance of an elastic list pulled `over` past its edge: approaches the view's size.
float RubberDelta(float over, float viewSize) {
    if (!(viewSize > 0)) return 0;
    // The pull grows ever more slowly: 100 past the edge of a view of 100 gives (1 - 1/1.55) *
    // 100, about 35.5. The sign of `over` is kept.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(&transform());
}

// Going through world corners takes the content's scale and rotation into account. Returns false
// without a viewport rectangle or content, or when the viewport's axes have collapsed, and callers
// then leave things as they are.
bool ScrollRect::Bounds(Box& view, Box& box) const {
    RectTransform* vp = View();
    RectTransform* c = content.get();
    if (!vp || !c) return false;
    Rect vr = vp->rect();
    view = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Matrix4x4 m = vp->localToWorldMatrix();
    const float inf = std::numeric_limits<float>::infinity();
    Vector2 mn{inf, inf}, mx{-inf, -inf};
    for (const Vector3& w : corners) {
        Vector2 p;
        if (!RectTransformUtility::WorldToPlaneLocal(m, w, p)) return false;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view behaves as if it were the view's size, about its pivot.
    Vector2 size = mx - mn, viewSize = view.size(), pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = At(viewSize, a) - At(size, a);
        if (excess > 0) {
            // The pivot decides which side takes the slack: content from 30 to 70 in a view of 0
            // to 100 with pivot 1 becomes -30 to 70, so its top edge is what gets aligned with the
            // view's top.
            At(mn, a) -= excess * At(pivot, a);
            At(mx, a) += excess * (1 - At(pivot, a));
        }
    }
    box = {mn, mx};
    return true;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    Box view, box;
    if (!Bounds(view, box)) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float mn = At(box.min, a) + At(delta, a), mx = At(box.max, a) + At(delta, a);
        // With the view at 0 to 100 and content at 0 to 300, a delta of 20 brings the low edge to
        // 20 and gives -20. Bounds has made the box at least as large as the view, so one
        // correction per axis is enough.
        if (mn > At(view.min, a)) At(offset, a) = At(view.min, a) - mn;
        else if (mx < At(view.max, a)) At(offset, a) = At(view.max, a) - mx;
    }
    return offset;
}

Vector2 ScrollRect::normalizedPosition() const {
    Box view, box;
    Vector2 out;
    if (!Bounds(view, box)) return out;
    for (int a = 0; a < 2; ++a) {
        float hidden = At(box.size(), a) - At(view.size(), a);
        // Nothing is hidden here, so dividing would blow up; the answer is 1 only when the box has
        // been pushed below the view's low edge. Otherwise a view at 0 to 100 over content at -50
        // to 250 gives 50 / 200 = 0.25.
        if (hidden <= 1e-4f) At(out, a) = At(view.min, a) > At(box.min, a) + 1e-3f ? 1.0f : 0.0f;
        else At(out, a) = (At(view.min, a) - At(box.min, a)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

// Inverts normalizedPosition: finds where the content's low edge must lie and shifts the anchored
// position by the difference. The value is not clamped, so one outside 0 to 1 moves the content
// past its edge; a non-finite one is ignored.
void ScrollRect::SetNormalizedPosition(float value, int a) {
    RectTransform* c = content.get();
    Box view, box;
    if (!c || !std::isfinite(value) || !Bounds(view, box)) return;
    float hidden = At(box.size(), a) - At(view.size(), a);
    float wantMin = At(view.min, a) - value * hidden;
    float delta = wantMin - At(box.min, a);
    // Tiny differences are skipped, so rounding does not move the content or cancel its glide.
    if (std::fabs(delta) > 0.01f) {
        Vector2 pos = c->anchoredPosition();
        At(pos, a) += delta;
        c->SetAnchoredPosition(pos);
        At(velocity_, a) = 0;
        UpdateScrollbars();
    }
}

void ScrollRect::SetContentPosition(Vector2 pos) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // The single place where a locked axis is held, whatever position the caller worked out.
    if (!horizontal) pos.x = now.x;
    if (!vertical) pos.y = now.y;
    if (pos != now) c->SetAnchoredPosition(pos);
}

// Pressing down catches a gliding list even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* vp = View();
    RectTransform* c = content.get();
    if (!vp || !c) return;
    // From where the finger went down, so the content stays under it through the threshold.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, e.pressPosition, pointerStartLocal_)) return;
    contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
    velocity_ = {};
}

// Each event is measured from the drag's start rather than from the last event, so errors do not
// add up. Other pointers are ignored.
void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    RectTransform* vp = View();
    RectTransform* c = content.get();
    Vector2 local;
    if (!vp || !c || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*vp, e.position, local)) return;
    // The content is a child of the viewport, so viewport units are its anchored units.
    Vector2 pos = contentStartPosition_ + (local - pointerStartLocal_);
    // CalculateOffset works from the current bounds, hence the difference to the present position.
    Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    if (movementType == ScrollMovement::Elastic) {
        Vector2 viewSize = vp->size();
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0) At(pos, a) -= RubberDelta(At(offset, a), At(viewSize, a));
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == dragPointer_) {
        dragging_ = false;
        dragPointer_ = -1;
    }
}

// Runs on enable and every frame, so a scroll bar swapped at run time is picked up; nothing
// happens while the references match.
void ScrollRect::Subscribe() {
    if (hSubscribed_ != horizontalScrollbar) {
        if (Scrollbar* old = hSubscribed_.get()) old->onValueChanged.Unsubscribe(hToken_);
        hSubscribed_ = horizontalScrollbar;
        if (Scrollbar* bar = hSubscribed_.get())
            hToken_ = bar->onValueChanged.Subscribe(this, [this](float v) {
                if (!updatingBars_) SetNormalizedPosition(v, 0);
            });
    }
    if (vSubscribed_ != verticalScrollbar) {
        if (Scrollbar* old = vSubscribed_.get()) old->onValueChanged.Unsubscribe(vToken_);
        vSubscribed_ = verticalScrollbar;
        if (Scrollbar* bar = vSubscribed_.get())
            vToken_ = bar->onValueChanged.Subscribe(this, [this](float v) {
                if (!updatingBars_) SetNormalizedPosition(v, 1);
            });
    }
}

void ScrollRect::Unsubscribe() {
    if (Scrollbar* bar = hSubscribed_.get()) bar->onValueChanged.Unsubscribe(hToken_);
    if (Scrollbar* bar = vSubscribed_.get()) bar->onValueChanged.Unsubscribe(vToken_);
    // Clearing these makes the next Subscribe see a difference and listen again.
    hSubscribed_ = nullptr;
    vSubscribed_ = nullptr;
}

void ScrollRect::OnEnable() {
    Subscribe();
    // Gives the velocity measurement a fresh start, so a move made while disabled does not count
    // as speed.
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    Unsubscribe();
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = {};
}

void ScrollRect::UpdateScrollbars() {
    Box view, box;
    if (!Bounds(view, box)) return;
    updatingBars_ = true;
    Vector2 offset = CalculateOffset({});
    Vector2 n = normalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars[a];
        if (!bar) continue;
        float contentSize = At(box.size(), a);
        // The handle shrinks while the list is pulled past an edge: view 100, content 300 and an
        // overshoot of 20 give 80 / 300, about 0.27.
        bar->SetSize(contentSize > 0 ? Mathf::Clamp01((At(view.size(), a) - std::fabs(At(offset, a))) / contentSize)
                                     : 1.0f);
        bar->SetValueWithoutNotify(At(n, a));
    }
    updatingBars_ = false;
}

void ScrollRect::LateUpdate() {
    Subscribe();
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = time().unscaledDeltaTime;
    Vector2 offset = CalculateOffset({});
    // The offset is part of the test because a list past its edge must spring back even with no
    // velocity.
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? horizontal : vertical)) {
                At(velocity_, a) = 0;
                continue;
            }
            if (movementType == ScrollMovement::Elastic && At(offset, a) != 0) {
                float speed = At(velocity_, a);
                // Speed is shared with the glide, so a list gliding over its edge enters the
                // spring without a jolt. The floor on elasticity keeps the smoothing time above
                // zero.
                At(pos, a) =
                    Mathf::SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, std::max(elasticity, 1e-3f), dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity_, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a speed of 1000 is 135 after one second, however many frames that took. Speeds
                // below 1 are cut to zero so that the motion ends.
                At(velocity_, a) *= std::pow(Mathf::Clamp01(decelerationRate), dt);
                if (std::fabs(At(velocity_, a)) < 1) At(velocity_, a) = 0;
                At(pos, a) += At(velocity_, a) * dt;
            } else {
                At(velocity_, a) = 0;
            }
        }
        // Trims a glide step that would overshoot the edge; elastic lists are left to overshoot
        // and spring back.
        if (movementType == ScrollMovement::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 moved = (c->anchoredPosition() - prevPosition_) / dt;
        // Smooths uneven finger movement: at dt = 0.02 a fifth of the gap is closed, so 0 goes to
        // 100 when the content moves at 500. The cap stops long frames from overshooting the
        // measured speed.
        velocity_ = velocity_ + (moved - velocity_) * std::min(dt * 10, 1.0f);
    }
    // Must follow the velocity measurement, which needs last frame's position.
    prevPosition_ = c->anchoredPosition();
    UpdateScrollbars();
}

}  // namespace engine
