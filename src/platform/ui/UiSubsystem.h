#pragma once
// The UI service of a World. Each frame:
//   BeginFrame (after the Input service): lays out the canvases whose screen changed, then
//     turns the frame's touches into pointer events on the topmost UI targets, so components
//     hear about taps before their Update
//   EndFrame (after LateUpdate, before rendering): tints buttons for their state, lays out
//     every canvas when the tree changed shape since the last pass, and hands one UiCanvas per
//     active root canvas to the render service, in drawing order (sortOrder, then hierarchy
//     order), unless the render service gathers nothing (headless runs)
// Layout and dispatch depend only on World::screen, so headless runs compute them too.
//
// It also lends automation the centre of a UI element and the list of visible texts (the
// dump's "ui" list). Components reach it with world().GetSubsystem<UiSubsystem>().

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/PointerDispatcher.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;
class World;

class UiSubsystem : public Subsystem {
public:
    // After input (0) and physics, before rendering (200) so the canvases are in its frame.
    static constexpr int kOrder = 150;

    explicit UiSubsystem(World& world);

    void BeginFrame(World& world) override;
    void EndFrame(World& world) override;
    void SceneUnloading(World& world) override;

    PointerDispatcher& pointers() { return pointers_; }

    // Active root canvases in drawing order (bottom first).
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // The topmost raycast target under a screen point over all canvases; null when none.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Places every canvas for the current screen.
    void UpdateLayout();
    // The draws of one root canvas, in painter's order (what EndFrame hands the renderer).
    void BuildDraws(const Canvas& canvas, UiCanvas& out) const;
    // Texts of the labels drawn now (visible: active, enabled, not faded out, not clipped
    // away), in hierarchy order.
    std::vector<std::string> VisibleTexts() const;
    // Screen position of the centre of a UI element that is shown now (its object active under
    // an active root canvas); false otherwise.
    bool ElementCentre(const GameObject& object, Vector2& screenPoint) const;
    // Screen pixels per canvas unit where a UI element lies; false when it is not in a canvas.
    bool ElementScale(const GameObject& object, float& pixelsPerUnit) const;

    // -- for the components --
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);

private:
    World& world_;
    PointerDispatcher pointers_;
    std::vector<Canvas*> canvases_;  // enabled canvases, root or not
    std::vector<Selectable*> selectables_;
    uint64_t laidOutTree_ = ~uint64_t{0};  // World::hierarchyVersion() at the last full pass
};

}  // namespace engine
