#include "platform/ui/CanvasWalk.h"

#include <algorithm>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace {

bool HasEnabled(const GameObject& go, const TypeInfo& type) {
    for (const auto& c : go.components())
        if (c->type().IsA(type) && c->enabled()) return true;
    return false;
}

// The axis-aligned bounds of a local rectangle on the canvas.
Rect CanvasBounds(const Matrix4x4& toCanvas, Rect r) {
    Vector3 c[4] = {toCanvas.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), toCanvas.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                    toCanvas.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), toCanvas.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Walk(const GameObject& go, const RectTransform& rt, const Matrix4x4& toCanvas, UiDrawState state,
          const GraphicVisitor& visit) {
    if (!go.activeInHierarchy()) return;
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled()) state.alpha *= Mathf::Clamp01(g->alpha);
    if (state.alpha <= 0) return;
    state.toCanvas = toCanvas;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->isActiveAndEnabled()) visit(*g, rt, state);
    if (HasEnabled(go, RectMask::StaticType())) {
        Rect bounds = CanvasBounds(toCanvas, rt.rect());
        state.clip = state.clipped ? IntersectRects(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : rt.children()) {
        auto* crt = dynamic_cast<const RectTransform*>(child);
        if (!crt) continue;
        Matrix4x4 m = toCanvas * Matrix4x4::TRS(crt->localPosition(), crt->localRotation(), crt->localScale());
        Walk(crt->gameObject(), *crt, m, state, visit);
    }
}

GameObject* Hit(GameObject& go, Vector2 screen) {
    if (!go.activeInHierarchy()) return nullptr;
    for (const CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return nullptr;
    auto* rt = dynamic_cast<RectTransform*>(&go.transform());
    if (!rt) return nullptr;
    bool masked = HasEnabled(go, RectMask::StaticType()) && !RectTransformUtility::RectangleContainsScreenPoint(*rt, screen);
    if (!masked) {
        const auto& kids = rt->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (GameObject* h = Hit((*it)->gameObject(), screen)) return h;
    }
    const auto& comps = go.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (auto* g = dynamic_cast<const Graphic*>(it->get()); g && g->raycastTarget && g->isActiveAndEnabled() && g->HitTest(screen))
            return &go;
    return nullptr;
}

}  // namespace

void ForEachGraphic(const Canvas& canvas, const GraphicVisitor& visit) {
    const RectTransform& root = canvas.rectTransform();
    // The root's local space has its pivot at the canvas centre, in canvas units.
    Rect r = root.rect();
    Walk(canvas.gameObject(), root, Matrix4x4::Translate({-r.x, -r.y, 0}), UiDrawState{}, visit);
}

GameObject* RaycastCanvas(const Canvas& canvas, Vector2 screenPoint) { return Hit(canvas.gameObject(), screenPoint); }

}  // namespace engine
