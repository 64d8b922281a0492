#include "platform/ui/ScreenReserve.h"

namespace engine {
namespace {

// Process-wide hooks, set once at start-up by the runner's module (not class-wide state: a
// test's reset must not take them away).
ScreenReserve::Rects& rectsHook() {
    static ScreenReserve::Rects hook;
    return hook;
}
ScreenReserve::CoveredTest& coveredHook() {
    static ScreenReserve::CoveredTest hook;
    return hook;
}

}  // namespace

void ScreenReserve::Install(Rects bannerRects, CoveredTest covered) {
    rectsHook() = std::move(bannerRects);
    coveredHook() = std::move(covered);
}

std::vector<Rect> ScreenReserve::BannerRects(const World& world) {
    return rectsHook() ? rectsHook()(world) : std::vector<Rect>{};
}

bool ScreenReserve::Covered(const World& world) { return coveredHook() && coveredHook()(world); }

}  // namespace engine
