#include "game/input/AdBand.h"

namespace game {

namespace {
constexpr float kBannerWidth = 728;
constexpr float kBannerHeight = 72;
}  // namespace

engine::Rect ReservedAdBand(engine::Vector2 planeSize) {
    return {(planeSize.x - kBannerWidth) * 0.5f, 0, kBannerWidth, kBannerHeight};
}

}  // namespace game
