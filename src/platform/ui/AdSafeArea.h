#pragma once
// Keeps a part of a canvas out of the banner ads. On an object whose rectangle fills its parent
// (anchors 0..1), for the banners on screen now and the screen's shape now, every frame:
//
//  - by default its bottom edge moves above the bottom banner's band and its top edge below the
//    top banner's (the band is the whole width of the screen): what lies inside - buttons,
//    panels, lists - is anchored to it and so never lies under an ad. A menu screen's root.
//  - with `dodge`, it keeps its size and steps up as a whole just as far as its children need
//    to stand clear of the banners themselves (by `margin`): children beside a banner (the stick
//    and the buttons in the corners of a wide screen, beside a 728-unit banner) need nothing, so
//    nothing moves. The touch controls' screen, whose parts must keep their places to one another.
//
// Without banners the rectangle is its parent's. A safe area inside another takes only what the
// band still reaches into its parent.
//
//   {"type": "AdSafeArea"}                 {"type": "AdSafeArea", "dodge": true}
//
// InsetsFor() is the one query for layouts that place controls themselves (a touch-layout
// editor): the bands in a canvas's own units. ScreenReserve::BannerRects() gives the banners'
// own rectangles in screen pixels.

#include "platform/core/World.h"

namespace engine {

class Canvas;

class AdSafeArea : public Component {
    FB_COMPONENT(AdSafeArea, Component)
public:
    bool dodge = false;
    float margin = 8;  // canvas units between a child and a banner (dodge)

    struct Insets {
        float bottom = 0, top = 0;  // canvas units from the bottom and the top edge
        bool operator==(const Insets&) const = default;
    };
    // The banners' bands in the units of `canvas` (its root canvas's scale), for the world's
    // screen now.
    static Insets InsetsFor(const Canvas& canvas);
    // How far the dodging areas of `world` stand raised now, the most of them, in screen pixels
    // (the game's camera lifts the 3D view as much, so the fight keeps its place among them).
    static float LargestLiftPixels(const World& world);

    // Canvas units the area stands raised now (dodge).
    float lift() const { return lift_; }

    static void describe(TypeBuilder<AdSafeArea>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Re-fits the rectangle now (OnEnable and Update do).
    void Apply();

private:
    void applyBand(class RectTransform& rt, const Canvas& canvas);
    void applyDodge(class RectTransform& rt, const Canvas& canvas);
    Insets applied_{-1, -1};
    float lift_ = 0;
    float liftPixels_ = 0;
};

}  // namespace engine
