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

// The walks run over every element each frame; the reflected type is much cheaper to test than
// dynamic_cast (every component type registers one, and these are all plain subclasses).
template <class T>
const T* As(const Component* c) {
    return c->type().IsA(T::StaticType()) ? static_cast<const T*>(c) : nullptr;
}
template <class T>
const T* As(const Transform* t) {
    return t->type().IsA(T::StaticType()) ? static_cast<const T*>(t) : nullptr;
}

struct ObjectUi {
    float alpha = 1;
    bool blocks = true;
    bool masks = false;
};

ObjectUi Settings(const GameObject& go) {
    ObjectUi s;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (const auto* g = As<CanvasGroup>(c.get())) {
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.blocks = s.blocks && g->blocksRaycasts;
        } else if (As<RectMask>(c.get())) {
            s.masks = true;
        }
    }
    return s;
}

// The axis-aligned bounds of a local rectangle on the canvas.
Rect CanvasBounds(const Matrix4x4& toCanvas, Rect r) {
    Vector3 c[4] = {
        toCanvas.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), toCanvas.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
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
    ObjectUi ui = Settings(go);
    state.alpha *= ui.alpha;
    if (state.alpha <= 0) return;
    state.toCanvas = toCanvas;
    // Inside a mask, graphics wholly outside it are skipped: long scrolling lists cost only
    // what shows. (Text overflowing a rectangle outside the mask back into it is lost; lists
    // do not do that.)
    bool culled = false;
    if (state.clipped) {
        Rect b = CanvasBounds(toCanvas, rt.rect());
        culled = b.xMax() < state.clip.xMin() || b.xMin() > state.clip.xMax() || b.yMax() < state.clip.yMin() ||
                 b.yMin() > state.clip.yMax();
    }
    if (!culled)
        for (const auto& c : go.components())
            if (const auto* g = As<Graphic>(c.get()); g && g->isActiveAndEnabled()) visit(*g, rt, state);
    if (ui.masks) {
        Rect bounds = CanvasBounds(toCanvas, rt.rect());
        state.clip = state.clipped ? IntersectRects(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    for (Transform* child : rt.children()) {
        const auto* crt = As<RectTransform>(child);
        if (!crt) continue;
        Matrix4x4 m = toCanvas * Matrix4x4::TRS(crt->localPosition(), crt->localRotation(), crt->localScale());
        Walk(crt->gameObject(), *crt, m, state, visit);
    }
}

GameObject* Hit(GameObject& go, Vector2 screen) {
    if (!go.activeInHierarchy()) return nullptr;
    ObjectUi ui = Settings(go);
    if (!ui.blocks) return nullptr;
    const RectTransform* rt = As<RectTransform>(&go.transform());
    if (!rt) return nullptr;
    bool masked = ui.masks && !RectTransformUtility::RectangleContainsScreenPoint(*rt, screen);
    if (!masked) {
        const auto& kids = rt->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (GameObject* h = Hit((*it)->gameObject(), screen)) return h;
    }
    const auto& comps = go.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it)
        if (const auto* g = As<Graphic>(it->get());
            g && g->raycastTarget && g->isActiveAndEnabled() && g->HitTest(screen))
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
