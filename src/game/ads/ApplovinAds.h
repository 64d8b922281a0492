#pragma once
// The third network of the rotation: set up with the SDK key at start; once the network reports
// it is initialised, the interstitial callbacks are taken and a first interstitial is loaded.
// A failed load is retried after 2, 4, 8, 16, 32, 64, 64, ... seconds of game time (reset by a
// load that works); a closed or failed show loads the next one at once. Never two loads at a
// time. A bottom banner for UI bindings.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"

namespace game {

class ApplovinAds : public engine::Component {
    FB_COMPONENT(ApplovinAds, engine::Component)
public:
    static constexpr int kNetwork = 3;

    static engine::Ref<ApplovinAds> Instance;

    std::string bannerAdUnitId;  // empty: no banner unit configured
    std::string adUnitId;        // the interstitial unit (16 lowercase hexadecimal digits)
    int retryAttempt = 0;

    ApplovinAds();

    void LoadInterstitial();
    void showInterstitial();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void hideBanner();

    void OnInterstitialLoadedEvent(const std::string& adUnit);
    void OnInterstitialLoadFailedEvent(const std::string& adUnit, engine::AdError error);
    void OnInterstitialDisplayedEvent(const std::string& adUnit);
    void OnInterstitialClickedEvent(const std::string& adUnit);
    void OnInterstitialHiddenEvent(const std::string& adUnit);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnit, engine::AdError error);

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<ApplovinAds>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
    bool interstitialCallbacks_ = false;
    bool loading_ = false;
};

}  // namespace game
