#pragma once
// The place at the bottom of the screen that a standard banner ad takes (AdScreen's geometry:
// 728 x 72 units of an 800 x 720 layout fitted into the screen, centred). Touch controls are
// never put there by the player, whether a banner shows at the moment or not, so a layout does
// not have to step up when one comes (AdSafeArea's dodge on the controls' screen does that for
// the default layout on the shapes where it reaches the banner) and a tap meant for a control
// never opens an ad.

#include "platform/core/Math.h"

namespace game {

// The banner's rectangle in the units of the controls' plane: `screen` in pixels, the plane
// covering it from its bottom-left corner at `unitsPerPixel`.
engine::Rect ReservedAdBand(engine::Vector2 screen, float unitsPerPixel);

}  // namespace game
