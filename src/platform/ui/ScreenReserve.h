#pragma once
// What lies over the canvases and is not theirs - the ad networks' banners and interstitials -
// as the UI needs to know it: where the banners stand (so layouts keep their controls clear of
// them, AdSafeArea) and whether an ad covers the whole screen (so panels do not take keys meant
// for it, ModalKeys). The UI does not build on the services; the runner's module, which knows
// both, installs the answers at start-up. Without them there are no banners and nothing covers.

#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class World;

struct ScreenReserve {
    ScreenReserve() = delete;

    using Rects = std::function<std::vector<Rect>(const World&)>;
    using CoveredTest = std::function<bool(const World&)>;
    static void Install(Rects bannerRects, CoveredTest covered);

    // The visible banners of the world's screen, in screen pixels (origin bottom-left).
    static std::vector<Rect> BannerRects(const World& world);
    // True while an interstitial (or a rewarded video) covers the whole screen.
    static bool Covered(const World& world);
};

}  // namespace engine
