#pragma once
// The fourth network's interstitial: one unit per platform (the iOS one on iOS, the Android one
// elsewhere), loaded at start, shown when the rotation asks, and the next one loaded while the
// shown one is on screen. A failed load is only logged; the next show loads again.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"

namespace game {

class UnityInterstitial : public engine::Component {
    FB_COMPONENT(UnityInterstitial, engine::Component)
public:
    static constexpr int kNetwork = 4;

    static engine::Ref<UnityInterstitial> Instance;

    std::string _androidAdUnitId;  // 20 characters
    std::string _iOsAdUnitId;      // 16 characters
    std::string _adUnitId;

    UnityInterstitial();

    void LoadAd();
    void ShowAd();
    void OnUnityAdsAdLoaded(const std::string& adUnitId);
    void OnUnityAdsFailedToLoad(const std::string& adUnitId, engine::AdError error, const std::string& message);
    void OnUnityAdsShowFailure(const std::string& adUnitId, engine::AdError error, const std::string& message);
    void OnUnityAdsShowStart(const std::string& adUnitId);
    void OnUnityAdsShowClick(const std::string& adUnitId);
    void OnUnityAdsShowComplete(const std::string& adUnitId);

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<UnityInterstitial>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
};

}  // namespace game
