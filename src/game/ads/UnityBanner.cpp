/*
 * Brings up a banner without any button press: Start chooses the unit and requests it, the
 * BannerLoaded notice comes back through onNotice, and OnBannerLoaded shows it. Awake subscribes
 * ahead of that request, so its outcome is heard. The unit chosen in Start is shared by the load,
 * show and hide calls and by the notice filter, so they all speak of the same banner.
 */
#include "game/ads/UnityBanner.h"

#include "game/ads/AdSingle.h"
#include "platform/core/Log.h"
#include "platform/services/RunningPlatform.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(UnityBanner)

FB_CLASS_WIDE(UnityBanner::Instance, engine::Ref<UnityBanner>)

void UnityBanner::describe(engine::TypeBuilder<UnityBanner>& t) {
    t.field("_loadBannerButton", &UnityBanner::_loadBannerButton)
        .field("_showBannerButton", &UnityBanner::_showBannerButton)
        .field("_hideBannerButton", &UnityBanner::_hideBannerButton)
        .field("_bannerPosition", &UnityBanner::_bannerPosition)
        .field("_androidAdUnitId", &UnityBanner::_androidAdUnitId)
        .field("_iOSAdUnitId", &UnityBanner::_iOSAdUnitId)
        .field("_adUnitId", &UnityBanner::_adUnitId)
        .op("LoadBanner", &UnityBanner::LoadBanner)
        .op("ShowBannerAd", &UnityBanner::ShowBannerAd)
        .op("HideBannerAd", &UnityBanner::HideBannerAd);
}

UnityBanner::UnityBanner() {
    const engine::AdNetworkSettings& config = engine::AdSettings::Load()->Network(kNetwork);
    _androidAdUnitId = config.Unit("bannerAndroid");
    _iOSAdUnitId = config.Unit("bannerIos");
}

void UnityBanner::Awake() {
    single_ = ClaimSingle(this, Instance);
    if (single_) AdNetwork(*this, kNetwork).notices.Subscribe(this, &UnityBanner::onNotice);
}

void UnityBanner::Start() {
    if (!single_) return;
    Instance.reset(this);
    world().DontDestroyOnLoad(&gameObject());
    // Must come before LoadBanner, which sends this id, and before any result arrives, as onNotice
    // drops notices for other units.
    _adUnitId = engine::RunningPlatform() == engine::RunningPlatformKind::IOS ? _iOSAdUnitId : _androidAdUnitId;
    // LoadBanner passes only a unit and a size, so the position has to be given to the client
    // beforehand.
    AdNetwork(*this, kNetwork).SetBannerPosition(_bannerPosition);
    LoadBanner();
}

void UnityBanner::LoadBanner() { AdNetwork(*this, kNetwork).LoadBanner(_adUnitId, engine::BannerSize::Standard); }

void UnityBanner::ShowBannerAd() { AdNetwork(*this, kNetwork).ShowBanner(_adUnitId); }

void UnityBanner::HideBannerAd() { AdNetwork(*this, kNetwork).HideBanner(_adUnitId); }

void UnityBanner::onNotice(const engine::AdNotice& n) {
    // The subscription covers the whole network, which other components use too; their units are
    // ignored here.
    if (n.unit != _adUnitId) return;
    using K = engine::AdNoticeKind;
    switch (n.kind) {
        case K::BannerLoaded: OnBannerLoaded(); break;
        case K::BannerLoadFailed: OnBannerError(n.message); break;
        case K::BannerClicked: OnBannerClicked(); break;
        case K::BannerShown: OnBannerShown(); break;
        case K::BannerHidden: OnBannerHidden(); break;
        default: break;
    }
}

void UnityBanner::OnBannerLoaded() {
    engine::Log("Banner loaded");
    // Every successful load leads to a show, including one requested through the LoadBanner
    // operation after the banner was hidden.
    ShowBannerAd();
}

void UnityBanner::OnBannerError(const std::string& message) { engine::Log("Banner Error: " + message); }
void UnityBanner::OnBannerClicked() {}
void UnityBanner::OnBannerShown() {}
void UnityBanner::OnBannerHidden() {}

// Clear empties each button's whole click list, including listeners that other code added. The
// loop takes the addresses of the three references, so it asks the members themselves whether
// their button still exists.
void UnityBanner::OnDestroy() {
    // Buttons of a scene that has ended are gone already: only the ones still there are touched.
    for (engine::Ref<engine::Button>* b : {&_loadBannerButton, &_showBannerButton, &_hideBannerButton})
        if (engine::Button* button = b->get()) button->onClick.Clear();
}

}  // namespace game
