// The UI learns from the ad networks where their banners stand and when an ad covers the
// screen (ScreenReserve): this module builds on both.

#include "platform/services/Services.h"
#include "platform/ui/ScreenReserve.h"

namespace engine {
namespace {

[[maybe_unused]] const bool installed = (ScreenReserve::Install(
    [](const World& world) { return Services::Of(const_cast<World&>(world)).ads().BannerRects(); },
    [](const World& world) { return Services::Of(const_cast<World&>(world)).ads().interstitialOpen(); }), true);

}  // namespace
}  // namespace engine
