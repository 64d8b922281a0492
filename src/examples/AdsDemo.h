#pragma once
// The panel of the ads demo scene (assets/scenes/AdsDemo.json): a button that requests an
// interstitial through the rotation step, as the first screen's play button does, one that
// shows the fifth network's interstitial, as the win screen's Next does, and a status line with
// the rotation slot, the start-up keys of the fifth network and the consent. It also turns the
// scene's blocks in game time, so that they stand still while an interstitial holds the game.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class AdsDemo : public engine::Component {
    FB_COMPONENT(AdsDemo, engine::Component)
public:
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Transform> spinner;
    float degreesPerSecond = 60;

    // The rotation step (what FarstScren and Win call).
    void Ads();
    // The fifth network's interstitial (what the win screen's Next shows).
    void NextLevelAd();

    void Update() override;
    static void describe(engine::TypeBuilder<AdsDemo>& t);
};

}  // namespace game
