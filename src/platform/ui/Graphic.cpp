/*
 * Gives canvas elements their shared geometry and colour. Place turns a local rectangle into the
 * canvas rectangle, angle and scale a subclass draws with, and DrawColor supplies the final
 * colour. HitTest works from the screen point and the RectTransform alone, so a fully transparent
 * graphic still counts as hit.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

#include "platform/ui/RectTransformUtility.h"

namespace engine {

FB_REGISTER_COMPONENT(Graphic)

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

bool Graphic::Place(const Matrix4x4& toCanvas, Rect local, Rect& onCanvas, float& rotationDeg, float& scale) {
    if (!(local.width > 0 && local.height > 0)) return false;
    Vector3 bl = toCanvas.MultiplyPoint3x4({local.xMin(), local.yMin(), 0});
    Vector3 tl = toCanvas.MultiplyPoint3x4({local.xMin(), local.yMax(), 0});
    Vector3 br = toCanvas.MultiplyPoint3x4({local.xMax(), local.yMin(), 0});
    Vector2 ex = (br - bl).xy(), ey = (tl - bl).xy();
    float w = ex.magnitude(), h = ey.magnitude();
    // Negated so that a NaN size fails like a zero one.
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
    Vector2 centre = bl.xy() + (ex + ey) * 0.5f;
    onCanvas = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    rotationDeg = std::atan2(ex.y, ex.x) * Mathf::Rad2Deg;
    if (std::fabs(rotationDeg) < 1e-4f) rotationDeg = 0;
    // Taken from the width alone: 100 local units drawn 250 pixels wide give 2.5.
    scale = w / local.width;
    return true;
}

Color Graphic::DrawColor(const UiDrawState& state) const {
    Color c = color * tint_;
    c.a *= state.alpha;
    return c;
}

}  // namespace engine
