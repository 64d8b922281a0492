/*
 * Keeps one interstitial of its network loaded and shows it on request. Start subscribes and
 * initialises; the Initialized notice triggers the first load, and later notices drive the cycle:
 * a closed ad or a failed show loads the next, and a failed load schedules a retry with a growing
 * wait. The loading_ flag and the pending retry together keep loads from overlapping. Banners are
 * handled apart from this cycle.
 */
#include "game/ads/ApplovinAds.h"

#include "game/ads/AdBackoff.h"
#include "game/ads/AdSingle.h"
#include "platform/services/AdSettings.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(ApplovinAds)

FB_CLASS_WIDE(ApplovinAds::Instance, engine::Ref<ApplovinAds>)

void ApplovinAds::describe(engine::TypeBuilder<ApplovinAds>& t) {
    t.field("bannerAdUnitId", &ApplovinAds::bannerAdUnitId)
        .field("adUnitId", &ApplovinAds::adUnitId)
        .field("retryAttempt", &ApplovinAds::retryAttempt)
        .op("LoadInterstitial", &ApplovinAds::LoadInterstitial)
        .op("showInterstitial", &ApplovinAds::showInterstitial)
        .op("InitializeInterstitialAds", &ApplovinAds::InitializeInterstitialAds)
        .op("InitializeBannerAds", &ApplovinAds::InitializeBannerAds)
        .op("hideBanner", &ApplovinAds::hideBanner);
}

ApplovinAds::ApplovinAds() {
    // The build's interstitial unit; a scene may name another.
    adUnitId = engine::AdSettings::Load()->Network(kNetwork).Unit("interstitial");
}

void ApplovinAds::Awake() { single_ = ClaimSingle(this, Instance); }

void ApplovinAds::Start() {
    if (!single_) return;
    world().DontDestroyOnLoad(&gameObject());
    Instance.reset(this);
    engine::AdClient& network = AdNetwork(*this, kNetwork);
    // Subscribed before Initialize, so that the Initialized notice, which starts the first load,
    // cannot be missed.
    network.notices.Subscribe(this, &ApplovinAds::onNotice);
    const engine::AdNetworkSettings& config = AdNetworkConfig(*this, kNetwork);
    engine::AdInit init;
    init.key = config.key;  // the SDK key
    init.userId = "";
    init.testMode = config.testMode;
    network.Initialize(init);
}

void ApplovinAds::onNotice(const engine::AdNotice& n) {
    using K = engine::AdNoticeKind;
    // Handled ahead of the filter below, which would drop it: interstitialCallbacks_ is still
    // false until InitializeInterstitialAds has run.
    if (n.kind == K::Initialized) {
        InitializeInterstitialAds();
        return;
    }
    // Notices for another unit, such as the banner's, must not touch the interstitial's loading
    // state.
    if (!interstitialCallbacks_ || n.unit != adUnitId) return;
    switch (n.kind) {
        case K::Loaded: OnInterstitialLoadedEvent(n.unit); break;
        case K::LoadFailed: OnInterstitialLoadFailedEvent(n.unit, n.error); break;
        case K::Shown: OnInterstitialDisplayedEvent(n.unit); break;
        case K::Clicked: OnInterstitialClickedEvent(n.unit); break;
        case K::Closed: OnInterstitialHiddenEvent(n.unit); break;
        case K::ShowFailed: OnInterstitialAdFailedToDisplayEvent(n.unit, n.error); break;
        default: break;
    }
}

void ApplovinAds::InitializeInterstitialAds() {
    // A network that reports itself initialised again does not double the callbacks.
    interstitialCallbacks_ = true;
    LoadInterstitial();
}

void ApplovinAds::LoadInterstitial() {
    // One load at a time: none while one is under way or a retry is waiting its turn.
    if (loading_ || IsInvoking("LoadInterstitial")) return;
    // Stays set until a Loaded or LoadFailed notice for this unit clears it; until then further
    // load calls return early.
    loading_ = true;
    AdNetwork(*this, kNetwork).Load(adUnitId);
}

// With no ad ready this only asks for a load, which is itself ignored while a load or retry is
// pending; the ad is not shown by itself once it arrives.
void ApplovinAds::showInterstitial() {
    engine::AdClient& network = AdNetwork(*this, kNetwork);
    if (network.IsReady(adUnitId))
        network.Show(adUnitId);
    else
        LoadInterstitial();
}

void ApplovinAds::OnInterstitialLoadedEvent(const std::string&) {
    loading_ = false;
    // The next failure after a success starts again from the shortest wait.
    retryAttempt = 0;
}

void ApplovinAds::OnInterstitialLoadFailedEvent(const std::string&, engine::AdError) {
    // Cleared before the retry is scheduled, because LoadInterstitial would otherwise return at
    // once when its turn came.
    loading_ = false;
    ++retryAttempt;
    // The count is raised first, so the first failure waits 2 seconds, the third 8, and the sixth
    // and later ones 64.
    Invoke("LoadInterstitial", AdRetryDelay(retryAttempt));
}

void ApplovinAds::OnInterstitialDisplayedEvent(const std::string&) {}
void ApplovinAds::OnInterstitialClickedEvent(const std::string&) {}
void ApplovinAds::OnInterstitialHiddenEvent(const std::string&) { LoadInterstitial(); }
void ApplovinAds::OnInterstitialAdFailedToDisplayEvent(const std::string&, engine::AdError) { LoadInterstitial(); }

// The Initialized notice starts interstitials alone; a banner needs this call of its own, which
// loads the unit and asks for it to be shown straight away.
void ApplovinAds::InitializeBannerAds() {
    engine::AdClient& network = AdNetwork(*this, kNetwork);
    network.LoadBanner(bannerAdUnitId, engine::BannerSize::Standard, engine::BannerPosition::BottomCenter);
    network.ShowBanner(bannerAdUnitId);
}

void ApplovinAds::hideBanner() { AdNetwork(*this, kNetwork).HideBanner(bannerAdUnitId); }

}  // namespace game
