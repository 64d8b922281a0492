#pragma once
// Conversions between screen points (pixels, origin bottom-left) and UI rectangles.
//
// UI canvases are drawn over the whole screen, looked at straight down the +Z axis, and world
// space below a root canvas is screen pixels. A screen point therefore stands for the line
// through (x, y) along Z; a conversion finds where that line meets the plane of the rectangle,
// which also works for elements tilted about X or Y. It fails only for a plane seen edge-on.

#include "platform/core/Math.h"

namespace engine {

class RectTransform;

namespace RectTransformUtility {

// The world point on the rectangle's plane under the screen point. False (and `worldPoint`
// untouched) when the plane is seen edge-on.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector3& worldPoint);
// The same point in the rectangle's local space (the pivot at the origin).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
// True when the screen point lies on the rectangle (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
// The local (x, y) of a world point on the plane spanned by a local-to-world matrix's X and Y
// axes (least squares off the plane). Works when the Z scale is 0, as it can be in UI; false
// when the X or Y axis has collapsed.
bool WorldToPlaneLocal(const Matrix4x4& localToWorld, Vector3 world, Vector2& local);
// The screen point of a world point below a root canvas.
inline Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }

}  // namespace RectTransformUtility
}  // namespace engine
