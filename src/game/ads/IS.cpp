/*
 * Sets up its network once, then lets closing notices keep interstitials coming: each close of the
 * interstitial unit requests the next load. Banner calls go straight to the client, and a click
 * notice leads to the banner's removal. Both reactions pass through onNotice, which Start
 * subscribes; apart from single_, the component keeps no state of its own about loads or banners.
 */
#include "game/ads/IS.h"

#include "game/ads/AdSingle.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(IS)

FB_CLASS_WIDE(IS::Instance, engine::Ref<IS>)

void IS::describe(engine::TypeBuilder<IS>& t) {
    t.op("RequestInterstitial", &IS::RequestInterstitial)
        .op("showInterstitial", &IS::showInterstitial)
        .op("RequestBanner", &IS::RequestBanner)
        .op("showBanner", &IS::showBanner)
        .op("hideBanner", &IS::hideBanner)
        .op("destroyBanner", &IS::destroyBanner)
        .op("BannerAdClickedEvent", &IS::BannerAdClickedEvent)
        .op("InterstitialAdClosedEvent", &IS::InterstitialAdClosedEvent);
}

void IS::Awake() { single_ = ClaimSingle(this, Instance); }

void IS::Start() {
    // An instance that did not get the claim stops here, so it neither initialises the network
    // again nor reacts to notices, which would double each reload.
    if (!single_) return;
    world().DontDestroyOnLoad(&gameObject());
    Instance.reset(this);
    const engine::AdNetworkSettings& config = AdNetworkConfig(*this, kNetwork);
    engine::AdInit init;
    init.key = config.key;
    init.testMode = config.testMode;
    init.adUnitKinds = {"rewardedvideo", "interstitial", "offerwall", "banner"};
    AdNetwork(*this, kNetwork).Initialize(init);
    // The delay runs from this call, not from the network's report that it is initialised.
    Invoke("RequestInterstitial", kFirstRequestDelay);
    AdNetwork(*this, kNetwork).notices.Subscribe(this, &IS::onNotice);
}

void IS::onNotice(const engine::AdNotice& n) {
    // Interstitial and banner notices arrive through one subscription, so both kind and unit are
    // checked before acting.
    if (n.kind == engine::AdNoticeKind::BannerClicked && n.unit == kBannerUnit) BannerAdClickedEvent();
    if (n.kind == engine::AdNoticeKind::Closed && n.unit == kInterstitialUnit) InterstitialAdClosedEvent();
}

// The client joins a load of the same unit that is under way, so there is never a second one.
void IS::RequestInterstitial() { AdNetwork(*this, kNetwork).Load(kInterstitialUnit); }
void IS::showInterstitial() { AdNetwork(*this, kNetwork).Show(kInterstitialUnit); }
void IS::InterstitialAdClosedEvent() { RequestInterstitial(); }

void IS::RequestBanner() {
    AdNetwork(*this, kNetwork).LoadBanner(kBannerUnit, engine::BannerSize::Smart, engine::BannerPosition::BottomCenter);
}
void IS::showBanner() { AdNetwork(*this, kNetwork).ShowBanner(kBannerUnit); }
void IS::hideBanner() { AdNetwork(*this, kNetwork).HideBanner(kBannerUnit); }
void IS::destroyBanner() { AdNetwork(*this, kNetwork).DestroyBanner(kBannerUnit); }
// After a tap, ShowBanner has no banner left to show until RequestBanner loads one again.
void IS::BannerAdClickedEvent() { destroyBanner(); }

}  // namespace game
