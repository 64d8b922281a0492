#include "platform/ui/AdSafeArea.h"

#include <algorithm>
#include <vector>

#include "platform/core/ClassWide.h"
#include "platform/ui/ScreenReserve.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

FB_REGISTER_COMPONENT(AdSafeArea)

namespace {

FB_CLASS_WIDE(dodging, std::vector<AdSafeArea*>)

struct Span {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Span spanOf(const RectTransform& rt) {
    Vector3 q[4];
    rt.GetWorldCorners(q);
    Span s;
    for (const Vector3& p : q) s.x0 = std::min(s.x0, p.x), s.x1 = std::max(s.x1, p.x), s.y0 = std::min(s.y0, p.y), s.y1 = std::max(s.y1, p.y);
    return s;
}

float scaleOf(const RectTransform& rt, const Canvas& canvas) {
    const Canvas* root = rt.rootCanvas();
    return (root ? root : &canvas)->scaleFactor();
}

}  // namespace

void AdSafeArea::describe(TypeBuilder<AdSafeArea>& t) {
    t.field("dodge", &AdSafeArea::dodge).field("margin", &AdSafeArea::margin);
}

AdSafeArea::Insets AdSafeArea::InsetsFor(const Canvas& canvas) {
    const Canvas* root = &canvas;
    if (auto* rt = dynamic_cast<const RectTransform*>(&canvas.transform()))
        if (Canvas* r = rt->rootCanvas()) root = r;
    const float k = root->scaleFactor();
    if (!(k > 0)) return {};
    // The band of a banner is the whole width of the screen, as high as the banner.
    const float h = static_cast<float>(canvas.world().screen.height);
    Insets in;
    for (const Rect& b : ScreenReserve::BannerRects(canvas.world())) {
        if (b.yMin() <= 0.5f) in.bottom = std::max(in.bottom, b.yMax() / k);
        else in.top = std::max(in.top, (h - b.yMin()) / k);
    }
    return in;
}

float AdSafeArea::LargestLiftPixels(const World& world) {
    float most = 0;
    for (const AdSafeArea* a : dodging)
        if (&a->world() == &world && a->gameObject().activeInHierarchy()) most = std::max(most, a->liftPixels_);
    return most;
}

void AdSafeArea::OnEnable() {
    if (dodge) dodging.push_back(this);
    Apply();
}

void AdSafeArea::OnDisable() { std::erase(dodging, this); }

void AdSafeArea::Update() { Apply(); }

void AdSafeArea::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    Canvas* canvas = rt->canvas();
    if (!canvas) return;
    if (rt->anchorMin() != Vector2{0, 0} || rt->anchorMax() != Vector2{1, 1}) rt->SetAnchors({0, 0}, {1, 1});
    if (dodge)
        applyDodge(*rt, *canvas);
    else
        applyBand(*rt, *canvas);
}

void AdSafeArea::applyBand(RectTransform& rt, const Canvas& canvas) {
    // Only as much as the band reaches into the parent: a safe area inside another (a panel of a
    // screen that is one already) keeps its parent's rectangle.
    Insets in = InsetsFor(canvas);
    if (auto* parent = dynamic_cast<RectTransform*>(rt.parent())) {
        const Span p = spanOf(*parent);
        const float k = scaleOf(rt, canvas);
        const float h = static_cast<float>(world().screen.height);
        if (k > 0) {
            in.bottom = std::max(0.0f, in.bottom - p.y0 / k);
            in.top = std::max(0.0f, in.top - (h - p.y1) / k);
        }
    }
    if (in == applied_) return;
    applied_ = in;
    // Offsets from the parent's edges: bottom edge up by `bottom`, top edge down by `top`.
    const Vector2 pivot = rt.pivot();
    rt.SetSizeDelta({rt.sizeDelta().x, -(in.bottom + in.top)});
    rt.SetAnchoredPosition({rt.anchoredPosition().x, in.bottom * (1 - pivot.y) - in.top * pivot.y});
}

void AdSafeArea::applyDodge(RectTransform& rt, const Canvas& canvas) {
    const float k = scaleOf(rt, canvas);
    if (!(k > 0)) return;
    const std::vector<Rect> banners = ScreenReserve::BannerRects(world());
    const float pad = std::max(0.0f, margin) * k;
    // Where each child would be without the lift, against each banner: the most it must rise.
    float need = 0;
    for (Transform* c : transform().children()) {
        auto* child = dynamic_cast<RectTransform*>(c);
        if (!child || !child->gameObject().activeInHierarchy()) continue;
        Span s = spanOf(*child);
        s.y0 -= lift_ * k, s.y1 -= lift_ * k;  // as laid out now, at this scale
        for (const Rect& b : banners) {
            const bool across = s.x1 > b.xMin() - pad && s.x0 < b.xMax() + pad;
            const bool bottom = b.yMin() <= 0.5f;  // banners at the top are the band's business
            if (across && bottom && s.y0 < b.yMax() + pad) need = std::max(need, b.yMax() + pad - s.y0);
        }
    }
    const float lift = need / k;
    if (lift == lift_ && rt.sizeDelta().y == 0) return;
    lift_ = lift;
    liftPixels_ = need;
    rt.SetSizeDelta({rt.sizeDelta().x, 0});
    rt.SetAnchoredPosition({rt.anchoredPosition().x, lift});
}

}  // namespace engine
