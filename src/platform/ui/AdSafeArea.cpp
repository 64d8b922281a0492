#include "platform/ui/AdSafeArea.h"

#include <algorithm>

#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

FB_REGISTER_COMPONENT(AdSafeArea)

void AdSafeArea::describe(TypeBuilder<AdSafeArea>&) {}

AdSafeArea::Insets AdSafeArea::InsetsFor(const Canvas& canvas) {
    const Canvas* root = &canvas;
    if (auto* rt = dynamic_cast<const RectTransform*>(&canvas.transform()))
        if (Canvas* r = rt->rootCanvas()) root = r;
    const AdScreen::Band band = Services::Of(canvas.world()).ads().ReservedBand();
    const float k = root->scaleFactor();
    if (!(k > 0)) return {};
    return {band.bottom / k, band.top / k};
}

void AdSafeArea::OnEnable() { Apply(); }
void AdSafeArea::Update() { Apply(); }

void AdSafeArea::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    Canvas* canvas = rt->canvas();
    if (!canvas) return;
    // Only as much as the band reaches into the parent: a safe area inside another (a panel of a
    // screen that is one already) keeps its parent's rectangle.
    Insets in = InsetsFor(*canvas);
    if (auto* parent = dynamic_cast<RectTransform*>(rt->parent())) {
        Vector3 corners[4];
        parent->GetWorldCorners(corners);
        const Canvas* root = rt->rootCanvas();
        const float k = (root ? root : canvas)->scaleFactor();
        const float h = static_cast<float>(world().screen.height);
        const float bottomPx = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        const float topPx = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        if (k > 0) {
            in.bottom = std::max(0.0f, in.bottom - bottomPx / k);
            in.top = std::max(0.0f, in.top - (h - topPx) / k);
        }
    }
    if (in == applied_ && rt->anchorMin() == Vector2{0, 0} && rt->anchorMax() == Vector2{1, 1}) return;
    applied_ = in;
    // Offsets from the parent's edges: bottom edge up by `bottom`, top edge down by `top`.
    const Vector2 pivot = rt->pivot();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({rt->sizeDelta().x, -(in.bottom + in.top)});
    rt->SetAnchoredPosition({rt->anchoredPosition().x, in.bottom * (1 - pivot.y) - in.top * pivot.y});
}

}  // namespace engine
