#pragma once
// The root of a UI: the screen area its elements are laid out in and drawn over the 3D view.
//
// A canvas is designed at a reference resolution and scaled to the screen: the scale factor
// blends (in log space, so halving and doubling weigh the same) the width ratio and the height
// ratio of the screen to the reference by matchWidthOrHeight (0 = match width, 1 = match
// height). The canvas is then screen size / scale canvas units large, so the side that is
// matched keeps its reference length and the other grows or shrinks with the aspect. The
// default matches height: on wider phones a landscape game gains width and keeps its height.
// With expandToFit the smaller of the two ratios is taken instead, whatever the match factor:
// the canvas is then never smaller than its reference on either side, so a layout made for the
// reference never runs into itself on a screen of another shape (a portrait or 4:3 window gets
// the whole landscape layout, smaller, with room above and below).
//
// A root canvas (one with no canvas above it) drives its own RectTransform: its rectangle is the
// canvas size, centred on the screen, scaled by the scale factor, so world space below it is
// screen pixels. Canvases are drawn in ascending sortOrder (equal orders in hierarchy order),
// each over the previous; touches go to the topmost first. A canvas below another canvas is
// just a part of it.

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
    FB_COMPONENT(Canvas, Component)
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1.0f;
    bool expandToFit = false;
    int sortOrder = 0;

    static void describe(TypeBuilder<Canvas>& t);

    // Screen pixels per canvas unit for a screen of that size.
    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight, bool expandToFit = false);
    // For the world's current screen.
    float scaleFactor() const;
    // The canvas's size in canvas units for the current screen.
    Vector2 size() const;
    bool isRootCanvas() const;
    // The canvas's own rectangle (Awake gives the object one when it has a plain transform).
    RectTransform& rectTransform() const;

    // Sizes and places a root canvas for the current screen, then re-places its elements.
    void UpdateLayout();
    // True when the screen or the scaling settings changed since the last UpdateLayout.
    bool LayoutOutdated() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LaidOutFor {
        int width = -1, height = -1;
        Vector2 reference;
        float match = -1;
        bool expand = false;
        bool operator==(const LaidOutFor&) const = default;
    };
    LaidOutFor Current() const;
    LaidOutFor laidOutFor_;
};

}  // namespace engine
