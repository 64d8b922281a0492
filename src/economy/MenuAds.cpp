#include "economy/MenuAds.h"

#include "economy/SceneCall.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game::MenuAds {

void Ads(engine::World& world) {
    // Read again before each test: each show sets the slot to 10, so one step shows one ad.
    static constexpr const char* kShows[] = {"ChartboostAds", "ISADS", "ApplovinADS", "UnityAds"};
    for (int slot = 1; slot <= 4; ++slot)
        if (world.prefs().GetInt(PrefKeys::kADS) == slot) CallInScene(world, "AdsDuration", kShows[slot - 1]);
}

void Admob(engine::World& world) { CallInScene(world, "AdsDuration", "Admobads"); }

}  // namespace game::MenuAds
