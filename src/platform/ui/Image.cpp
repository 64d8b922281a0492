/*
 * Draws a shape as at most one sprite. DrawnRect trims the element's local rectangle, Place
 * carries the result to the canvas, and the clip from the canvas walk is copied into the draw. A
 * cut to zero size or an alpha of zero adds nothing to the list.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

FB_REGISTER_COMPONENT(Image)

void Image::describe(TypeBuilder<Image>& t) {
    t.field("shape", &Image::shape)
        .field("cornerRadius", &Image::cornerRadius)
        .field("thickness", &Image::thickness)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin);
}

Rect Image::DrawnRect(Rect r) const {
    if (preserveAspect && r.width > 0 && r.height > 0) {
        float side = std::min(r.width, r.height);
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    // NaN and infinity count as 0, so a ratio such as 0/0 gives an empty bar.
    float fill = std::isfinite(fillAmount) ? Mathf::Clamp01(fillAmount) : 0.0f;
    if (fill < 1.0f) {
        if (fillMethod == ImageFillMethod::Horizontal) {
            float w = r.width * fill;
            // At width 200 and fill 0.25 from the right, x moves by 150 and the width becomes 50.
            if (fillOrigin == 1) r.x += r.width - w;
            r.width = w;
        } else {
            float h = r.height * fill;
            if (fillOrigin == 1) r.y += r.height - h;
            r.height = h;
        }
    }
    return r;
}

void Image::Draw(const RectTransform& rt, const UiDrawState& state, std::vector<UiDraw>& out) const {
    UiDraw d;
    float scale = 1;
    if (!Place(state.toCanvas, DrawnRect(rt.rect()), d.rect, d.rotationDeg, scale)) return;
    d.kind = UiDrawKind::Sprite;
    d.color = DrawColor(state);
    if (d.color.a <= 0) return;
    d.shape = shape;
    d.cornerRadius = std::max(cornerRadius, 0.0f) * scale;
    d.thickness = std::max(thickness, 0.0f) * scale;
    d.clipped = state.clipped;
    d.clip = state.clip;
    out.push_back(std::move(d));
}

}  // namespace engine
