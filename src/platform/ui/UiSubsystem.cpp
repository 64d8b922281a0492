/*
 * Runs the UI of a world at both ends of a frame. At the start, canvases with an outdated layout
 * are placed again and the touches are passed on, with Raycast as their hit test. At the end come
 * the tints, then layout, then the draw lists for the renderer, so that the draws see the final
 * state. Canvases and selectables are held as plain pointers, so each must be unregistered before
 * it is destroyed. Drawing and hit testing share one canvas order, read in opposite directions.
 */
#include "platform/ui/UiSubsystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

FB_REGISTER_SUBSYSTEM(UiSubsystem, UiSubsystem::kOrder)

namespace {

// Sibling indices from the root down: comparing them orders objects as the hierarchy does.
std::vector<int> HierarchyPath(const GameObject& go) {
    std::vector<int> path;
    for (const Transform* t = &go.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    // The walk climbs from the object to its root, so {2, 0} becomes {0, 2}: third child of the
    // first root. A parent's path is a prefix of its descendants' paths and therefore sorts before
    // them.
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<Canvas*> RootsInHierarchyOrder(const std::vector<Canvas*>& canvases) {
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) keyed.emplace_back(HierarchyPath(c->gameObject()), c);
    // Compares the paths alone, so pointer values never influence the order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    for (auto& [k, c] : keyed) out.push_back(c);
    return out;
}

}  // namespace

UiSubsystem::UiSubsystem(World& world) : world_(world) {}

std::vector<Canvas*> UiSubsystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> out = RootsInHierarchyOrder(canvases_);
    // Must be stable: canvases with equal sortOrder keep their hierarchy order. A, B, C with
    // orders 1, 0, 1 become B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSubsystem::UpdateLayout() {
    for (Canvas* c : RootsInHierarchyOrder(canvases_)) c->UpdateLayout();
}

GameObject* UiSubsystem::Raycast(Vector2 screenPoint) const {
    std::vector<Canvas*> order = CanvasesInDrawOrder();
    // Goes from the last drawn canvas to the first, so the one on top gets the touch.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (GameObject* hit = RaycastCanvas(**it, screenPoint)) return hit;
    return nullptr;
}

void UiSubsystem::BuildDraws(const Canvas& canvas, UiCanvas& out) const {
    out.size = canvas.size();
    // Graphics append to the list, so draws left from earlier use must go first.
    out.draws.clear();
    ForEachGraphic(canvas,
                   [&](const Graphic& g, const RectTransform& rt, const UiDrawState& s) { g.Draw(rt, s, out.draws); });
}

std::vector<std::string> UiSubsystem::VisibleTexts() const {
    std::vector<std::string> texts;
    std::vector<UiDraw> scratch;
    for (Canvas* c : RootsInHierarchyOrder(canvases_)) {
        ForEachGraphic(*c, [&](const Graphic& g, const RectTransform& rt, const UiDrawState& s) {
            auto* label = dynamic_cast<const Text*>(&g);
            if (!label) return;
            scratch.clear();
            label->Draw(rt, s, scratch);
            if (scratch.empty()) return;
            const UiDraw& d = scratch.front();
            Rect onCanvas{0, 0, c->size().x, c->size().y};
            // The text counts when part of its first draw lies inside both clip and canvas. On a
            // canvas 800 wide, a label from 700 to 900 is listed; one starting at 800 has no width
            // left and is not.
            Rect seen = IntersectRects(d.rect, d.clipped ? IntersectRects(d.clip, onCanvas) : onCanvas);
            if (seen.width > 0 && seen.height > 0) texts.push_back(label->text);
        });
    }
    return texts;
}

bool UiSubsystem::ElementCentre(const GameObject& object, Vector2& screenPoint) const {
    auto* rt = dynamic_cast<const RectTransform*>(&object.transform());
    if (!rt || !object.activeInHierarchy()) return false;
    Canvas* root = rt->rootCanvas();
    if (!root || !root->isActiveAndEnabled()) return false;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their midpoint is the centre even when the element is
    // rotated: (100, 50) and (300, 150) give (200, 100).
    screenPoint = ((corners[0] + corners[2]) * 0.5f).xy();
    return true;
}

bool UiSubsystem::ElementScale(const GameObject& object, float& pixelsPerUnit) const {
    auto* rt = dynamic_cast<const RectTransform*>(&object.transform());
    Canvas* root = rt ? rt->rootCanvas() : nullptr;
    if (!root) return false;
    // Unlike ElementCentre, this also answers for inactive elements.
    pixelsPerUnit = root->scaleFactor();
    return true;
}

void UiSubsystem::BeginFrame(World& world) {
    // Setters re-place elements at once; only a new screen size needs a pass before touches.
    for (Canvas* c : RootsInHierarchyOrder(canvases_))
        if (c->LayoutOutdated()) c->UpdateLayout();
    if (Input* input = world.GetSubsystem<Input>())
        pointers_.Process(input->touches(), [this](Vector2 p) { return Raycast(p); });
}

void UiSubsystem::EndFrame(World& world) {
    // Loops over a copy, so a change to the registrations during the loop cannot invalidate it.
    for (Selectable* s : std::vector<Selectable*>(selectables_)) s->UpdateTint();
    // Setters re-place what they change at once; a full pass before drawing catches what no
    // setter saw (a parent given a RectTransform after its children were placed, an element
    // made or re-parented), so it runs only when the tree changed shape, and a canvas only
    // when its screen or scaling changed during the frame.
    if (world.hierarchyVersion() != laidOutTree_) {
        UpdateLayout();
        // Read again after the pass, so hierarchy changes made by the layout itself do not cause
        // another one.
        laidOutTree_ = world.hierarchyVersion();
    } else {
        for (Canvas* c : RootsInHierarchyOrder(canvases_))
            if (c->LayoutOutdated()) c->UpdateLayout();
    }
    RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
    if (!render || !render->gathering()) return;
    for (Canvas* c : CanvasesInDrawOrder()) BuildDraws(*c, render->AddCanvas(c->size()));
}

void UiSubsystem::SceneUnloading(World&) { pointers_.Reset(); }

void UiSubsystem::Register(Canvas* c) {
    // A second entry would make the canvas draw twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiSubsystem::Unregister(Canvas* c) { std::erase(canvases_, c); }
void UiSubsystem::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end()) selectables_.push_back(s);
}
void UiSubsystem::Unregister(Selectable* s) { std::erase(selectables_, s); }

}  // namespace engine
