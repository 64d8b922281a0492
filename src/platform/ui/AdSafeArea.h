#pragma once
// Keeps a part of a canvas out of the banner ads' bands. On an object whose rectangle fills its
// parent (anchors 0..1), it moves the rectangle's bottom edge above the bottom banner's band and
// its top edge below the top banner's, every frame, for the banners on screen now and the
// screen's shape now; what lies inside - buttons, sticks, panels - is anchored to it and so
// never lies under an ad. Without banners the rectangle is its parent's.
//
//   {"type": "AdSafeArea"}   on the screen roots of a canvas
//
// Insets() is the one query for layouts that place controls themselves (a touch-layout editor):
// the bands in the canvas's own units.

#include "platform/core/World.h"

namespace engine {

class Canvas;

class AdSafeArea : public Component {
    FB_COMPONENT(AdSafeArea, Component)
public:
    struct Insets {
        float bottom = 0, top = 0;  // canvas units from the bottom and the top edge
        bool operator==(const Insets&) const = default;
    };
    // The banners' bands in the units of `canvas` (its root canvas's scale), for the world's
    // screen now.
    static Insets InsetsFor(const Canvas& canvas);

    static void describe(TypeBuilder<AdSafeArea>& t);

    void OnEnable() override;
    void Update() override;

    // Re-fits the rectangle now (OnEnable and Update do).
    void Apply();

private:
    Insets applied_{-1, -1};
};

}  // namespace engine
