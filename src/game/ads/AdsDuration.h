#pragma once
// The rotation of interstitials over four networks. The stored slot "ADS" names the network of
// the next request (1 to 4); a request shows that network's interstitial, holds the slot at 10
// for 1.0 second of game time, then moves it to the next network: 1, 2, 3, 4, 1, ... A request
// while the slot is 10 (or anything outside 1 to 4) shows nothing. A network whose wrapper
// does not exist in this program is passed over: nothing shows, the slot still moves on.
//
// Screens request through Ads() below. Admobads() shows the remotely configured network's
// interstitial and leaves the slot alone.

#include "platform/core/World.h"

namespace game {

class AdsDuration : public engine::Component {
    FB_COMPONENT(AdsDuration, engine::Component)
public:
    static constexpr float kBlockSeconds = 1.0f;
    static constexpr int kBlocked = 10;

    // The live rotation (one per run; a second copy removes itself).
    static engine::Ref<AdsDuration> Instance;

    void ChartboostAds();
    void ISADS();
    void ApplovinADS();
    void UnityAds();
    void ADS1();
    void ADS2();
    void ADS3();
    void ADS4();
    void Admobads();

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<AdsDuration>& t);

private:
    void block(const char* setter);
    bool single_ = false;
};

// The rotation step of every screen that requests an interstitial (the first screen's play
// button, the reward screen, the win screen): reads the slot and runs the matching show on the
// scene's AdsDuration. Nothing happens when there is none, nor when InterstitialCap refuses it
// (too soon after the last interstitial, an ad open, the first minutes of a fresh install): then
// the slot stays where it is.
void Ads(const engine::Component& caller);

}  // namespace game
