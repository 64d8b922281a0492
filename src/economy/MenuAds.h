#pragma once
// The ad rotation step of the screens that request interstitials (the first screen's play
// button, the win screen): reads the rotation slot "ADS" and runs the matching show of the
// scene's AdsDuration; the remotely configured network's interstitial for the win screen's next
// button. In a scene without the ad components nothing happens.

#include "platform/core/World.h"

namespace game::MenuAds {

void Ads(engine::World& world);
void Admob(engine::World& world);

}  // namespace game::MenuAds
