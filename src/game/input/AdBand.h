#pragma once
// The strip at the bottom of the screen that a banner ad may take. Touch controls never stand in
// it, whether a banner shows at the moment or not, so a layout does not jump when one comes and
// a tap meant for a control never opens an ad.

#include "platform/core/Math.h"

namespace game {

// The band in the units of a plane `planeSize` large (canvas units of the touch controls, origin
// at the bottom left): a standard banner, 728 x 72 of the 1280 x 720 reference, centred at the
// bottom.
engine::Rect ReservedAdBand(engine::Vector2 planeSize);

}  // namespace game
