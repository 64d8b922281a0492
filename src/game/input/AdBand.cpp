/*
 * Works from the banner's height in pixels: the width follows from its proportions, capped at the
 * screen's width, and the result is scaled to plane units.
 */
#include "game/input/AdBand.h"

#include <algorithm>

#include "platform/services/SimulatedAdBackend.h"

namespace game {

engine::Rect ReservedAdBand(engine::Vector2 screen, float unitsPerPixel) {
    using engine::AdScreen;
    const float h = AdScreen::BannerHeightPixels(screen);
    const float w = std::min(screen.x, AdScreen::kStandardBannerUnits * h / AdScreen::kBannerUnits);
    return {(screen.x - w) * 0.5f * unitsPerPixel, 0, w * unitsPerPixel, h * unitsPerPixel};
}

}  // namespace game
