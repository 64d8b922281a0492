/*
 * Requests and shows one network's interstitial, and learns the outcome through that network's
 * notice event. The constructor reads both unit ids from the ad settings; Awake claims the single
 * instance, picks the id and subscribes; Start then publishes Instance and sends the first load.
 * LoadAd and ShowAd send requests, while results arrive in onNotice, which hands them to the
 * OnUnityAds handlers. Of those, the two failure handlers write to the log and the others do
 * nothing.
 */
#include "game/ads/UnityInterstitial.h"

#include "game/ads/AdSingle.h"
#include "platform/core/Log.h"
#include "platform/services/RunningPlatform.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(UnityInterstitial)

FB_CLASS_WIDE(UnityInterstitial::Instance, engine::Ref<UnityInterstitial>)

void UnityInterstitial::describe(engine::TypeBuilder<UnityInterstitial>& t) {
    t.field("_androidAdUnitId", &UnityInterstitial::_androidAdUnitId)
        .field("_iOsAdUnitId", &UnityInterstitial::_iOsAdUnitId)
        .field("_adUnitId", &UnityInterstitial::_adUnitId)
        .op("LoadAd", &UnityInterstitial::LoadAd)
        .op("ShowAd", &UnityInterstitial::ShowAd);
}

UnityInterstitial::UnityInterstitial() {
    const engine::AdNetworkSettings& config = engine::AdSettings::Load()->Network(kNetwork);
    _androidAdUnitId = config.Unit("interstitialAndroid");
    _iOsAdUnitId = config.Unit("interstitialIos");
}

void UnityInterstitial::Awake() {
    // The result is kept in a member because Start must make the same choice: an object that loses
    // the claim neither subscribes nor starts loading.
    single_ = ClaimSingle(this, Instance);
    if (!single_) return;
    // The id is settled before subscribing, since onNotice compares each notice with it.
    _adUnitId = engine::RunningPlatform() == engine::RunningPlatformKind::IOS ? _iOsAdUnitId : _androidAdUnitId;
    AdNetwork(*this, kNetwork).notices.Subscribe(this, &UnityInterstitial::onNotice);
}

void UnityInterstitial::Start() {
    if (!single_) return;
    Instance.reset(this);
    // Keeps the object, and with it the chosen id and the subscription, across scene loads.
    world().DontDestroyOnLoad(&gameObject());
    LoadAd();
}

void UnityInterstitial::LoadAd() {
    engine::Log("Loading Ad: " + _adUnitId);
    AdNetwork(*this, kNetwork).Load(_adUnitId);
}

void UnityInterstitial::ShowAd() {
    engine::Log("Showing Ad: " + _adUnitId);
    AdNetwork(*this, kNetwork).Show(_adUnitId);
    // The next ad is asked for while this one is on screen.
    LoadAd();
}

void UnityInterstitial::onNotice(const engine::AdNotice& n) {
    // The subscription covers the network rather than one unit, so a notice naming another unit is
    // dropped here.
    if (n.unit != _adUnitId) return;
    using K = engine::AdNoticeKind;
    switch (n.kind) {
        case K::Loaded: OnUnityAdsAdLoaded(n.unit); break;
        case K::LoadFailed: OnUnityAdsFailedToLoad(n.unit, n.error, n.message); break;
        case K::ShowFailed: OnUnityAdsShowFailure(n.unit, n.error, n.message); break;
        case K::Shown: OnUnityAdsShowStart(n.unit); break;
        case K::Clicked: OnUnityAdsShowClick(n.unit); break;
        case K::Closed: OnUnityAdsShowComplete(n.unit); break;
        default: break;
    }
}

void UnityInterstitial::OnUnityAdsAdLoaded(const std::string&) {}

void UnityInterstitial::OnUnityAdsFailedToLoad(const std::string& adUnitId, engine::AdError error,
                                               const std::string& message) {
    engine::Log("Error loading Ad Unit: " + adUnitId + " - " + engine::AdErrorName(error) + " - " + message);
}

void UnityInterstitial::OnUnityAdsShowFailure(const std::string& adUnitId, engine::AdError error,
                                              const std::string& message) {
    engine::Log("Error showing Ad Unit " + adUnitId + ": " + engine::AdErrorName(error) + " - " + message);
}

void UnityInterstitial::OnUnityAdsShowStart(const std::string&) {}
void UnityInterstitial::OnUnityAdsShowClick(const std::string&) {}
void UnityInterstitial::OnUnityAdsShowComplete(const std::string&) {}

}  // namespace game
