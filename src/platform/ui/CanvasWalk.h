#pragma once
// Walks the elements of a root canvas the way it is drawn: depth first, an object's graphics
// before its children's, siblings in order - painter's order, so later means on top. Inactive
// objects, objects without a RectTransform and subtrees faded to alpha 0 are skipped, with
// everything below them. Raycasts walk the same tree backwards, so the first graphic hit is the
// topmost one.

#include <functional>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {

using GraphicVisitor = std::function<void(const Graphic&, const RectTransform&, const UiDrawState&)>;

// Calls `visit` for every enabled graphic of the canvas in painter's order, with where it is
// drawn (canvas pixels, origin bottom-left), the CanvasGroup alpha and the RectMask clip.
void ForEachGraphic(const Canvas& canvas, const GraphicVisitor& visit);

// The topmost raycast target of the canvas under a screen point: an enabled graphic with
// raycastTarget whose rectangle holds the point, not cut off by a RectMask, and not below a
// CanvasGroup that lets raycasts through. Null when none.
GameObject* RaycastCanvas(const Canvas& canvas, Vector2 screenPoint);

// The intersection of two rectangles (zero size when they do not meet).
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace engine
