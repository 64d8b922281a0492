#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
//
// Each axis has two anchors (fractions of the parent's rectangle: 0 its left/bottom edge, 1 its
// right/top edge). With both anchors equal the element has a fixed size (sizeDelta) and sits at
// anchoredPosition from that anchor point; with anchors apart it stretches with the parent and
// sizeDelta is what it is larger than the anchored span. The pivot (fractions of the element's
// own rectangle) is the point that anchoredPosition places, and the centre of scale and rotation.
//
//   size            = (anchorMax - anchorMin) * parent size + sizeDelta
//   local position  = parent rect min + parent size * (anchorMin + (anchorMax - anchorMin) * pivot)
//                     + anchoredPosition
//
// The values are the truth: the plain transform's local position is rebuilt from them whenever
// they, an ancestor's size or the parent change. Code that moves the element through the plain
// transform (SetPosition, SetLocalPosition, SetParent keeping the world position) updates
// anchoredPosition to match, so both views always agree. A scene file's "position" key does not
// apply to UI elements; they are placed by anchoredPosition.
//
// Units: canvas units inside a canvas; world space of a screen canvas is screen pixels (see
// Canvas), so world positions of UI elements can be compared with touch positions directly.

#include "platform/core/Transform.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
    FB_COMPONENT(RectTransform, Transform)
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis (0 = x, 1 = y) by changing sizeDelta, anchors kept.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors, pivot, position and size in one go (one rebuild).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

    // The element's rectangle in its own local space: the pivot is at the origin.
    Rect rect() const;
    Vector2 size() const;
    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&out)[4]) const;
    void GetWorldCorners(Vector3 (&out)[4]) const;
    // The axis-aligned bounds of the element in its root canvas's units, origin at the canvas's
    // bottom-left corner (what the element covers whatever the screen size). The local
    // rectangle when the element is not inside a canvas.
    Rect CanvasRect() const;

    // The parent's rectangle transform; null at a canvas root or under a plain transform.
    RectTransform* parentRect() const;
    // The nearest canvas at or above this element (active or not); null outside any canvas.
    Canvas* canvas() const;
    // The root canvas (the outermost one) this element is drawn by; null outside any canvas.
    Canvas* rootCanvas() const;

    // Re-places this element and everything below it from their values. Setters do it
    // already; the UI service also runs it over every canvas each frame.
    void Rebuild();

protected:
    void OnTransformChanged() override;

private:
    Vector2 AnchorReference() const;
    void RebuildChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    bool rebuilding_ = false;  // our own write of the local position: not a move by others
};

}  // namespace engine
