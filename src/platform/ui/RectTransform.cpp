/*
 * Turns anchors, pivot, anchored position and size delta into a local position, and keeps the two
 * in step from either side. Setters store a value and call Rebuild, which places this element and
 * then descends through its rectangle children. A move made through the plain transform arrives in
 * OnTransformChanged, which solves for the anchored position instead; the rebuilding_ flag keeps
 * the two paths from feeding each other. Sizes are not stored: each query climbs the parent chain.
 * The corner and canvas queries build on those sizes and on the world matrix.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

FB_REGISTER_COMPONENT(RectTransform)

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.property<Vector2>("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .property<Vector2>("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .property<Vector2>("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .property<Vector2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .property<Vector2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Rebuild();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Rebuild();
}

// Both ends are stored before the single rebuild, so children are not placed for a half-changed
// span.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Rebuild();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Rebuild();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Rebuild();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Rebuild();
}

// Solves the size formula for sizeDelta: with anchors 0 and 1 in a parent 300 wide, asking for 200
// stores 200 - 300 = -100. An axis other than 0 counts as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* p = parentRect();
    Vector2 parentSize = p ? p->size() : Vector2{};
    if (axis == 0) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    Rebuild();
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    Rebuild();
}

RectTransform* RectTransform::parentRect() const {
    // On every size query up the tree: the reflected type is cheaper to test than dynamic_cast.
    Transform* p = parent();
    return p && p->type().IsA(StaticType()) ? static_cast<RectTransform*>(p) : nullptr;
}

// Recurses until an ancestor has no rectangle parent; there the parent size is zero and sizeDelta
// alone is the size.
Vector2 RectTransform::size() const {
    const RectTransform* p = parentRect();
    Vector2 parentSize = p ? p->size() : Vector2{};
    return Mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::GetLocalCorners(Vector3 (&out)[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
    GetLocalCorners(out);
    Matrix4x4 m = localToWorldMatrix();
    for (Vector3& c : out) c = m.MultiplyPoint3x4(c);
}

Rect RectTransform::CanvasRect() const {
    Canvas* root = rootCanvas();
    auto* rootRect = root ? dynamic_cast<const RectTransform*>(&root->transform()) : nullptr;
    // Also taken when the root canvas sits on a plain transform, which has no rectangle to measure
    // from.
    if (!rootRect) return rect();
    Vector3 corners[4];
    GetWorldCorners(corners);
    Matrix4x4 toRoot = rootRect->localToWorldMatrix();
    Rect r = rootRect->rect();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 p;
        if (!RectTransformUtility::WorldToPlaneLocal(toRoot, corners[i], p)) return {};
        // Shifts the origin from the root's pivot to its bottom-left corner: with a rectangle
        // starting at -400, x = -100 becomes 300.
        p = p - Vector2{r.x, r.y};
        // The first corner seeds the bounds; otherwise the initial zeros would stretch them to the
        // origin.
        x0 = i ? std::min(x0, p.x) : p.x;
        x1 = i ? std::max(x1, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y;
        y1 = i ? std::max(y1, p.y) : p.y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

// The point in the parent's local space from which anchoredPosition is measured. For a parent
// spanning -200 to 200, anchors 0 and 0.5 and pivot 0.5 give a = 0.25, so x = -100.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    Vector2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Rebuild() {
    Vector2 want = AnchorReference() + anchoredPosition_;
    Vector3 lp = localPosition();
    // Writing only on a difference lets repeated rebuilds of a settled layout leave the transform
    // alone; z is kept as it was.
    if (lp.x != want.x || lp.y != want.y) {
        rebuilding_ = true;
        SetLocalPosition({want.x, want.y, lp.z});
        rebuilding_ = false;
    }
    // Needed even when this element did not move, because a new size or pivot shifts the
    // children's anchor points.
    RebuildChildren();
}

// Stops at a plain transform: a rectangle below one has no parent rectangle, so its placement does
// not depend on this element.
void RectTransform::RebuildChildren() {
    for (Transform* child : children())
        if (child->type().IsA(StaticType())) static_cast<RectTransform*>(child)->Rebuild();
}

void RectTransform::OnTransformChanged() {
    if (rebuilding_) return;
    // Moved (or re-parented) through the plain transform: the values follow the new place.
    anchoredPosition_ = localPosition().xy() - AnchorReference();
    RebuildChildren();
}

}  // namespace engine
