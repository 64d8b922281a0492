/*
 * Runs a loop of load, show and reload that the network's notices drive. RequestInterstitial marks
 * a load as under way, onNotice passes the outcome to a did... handler, and that handler clears
 * the mark and, after a failure, schedules the next try. Awake settles single_ first; Start and
 * OnEnable do nothing without it.
 */
#include "game/ads/CBAds.h"

#include "game/ads/AdBackoff.h"
#include "game/ads/AdSingle.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(CBAds)

FB_CLASS_WIDE(CBAds::Instance, engine::Ref<CBAds>)

void CBAds::describe(engine::TypeBuilder<CBAds>& t) {
    t.field("retryAttempt", &CBAds::retryAttempt)
        .op("RequestInterstitial", &CBAds::RequestInterstitial)
        .op("showInterstitial", &CBAds::showInterstitial);
}

void CBAds::Awake() { single_ = ClaimSingle(this, Instance); }

void CBAds::Start() {
    if (!single_) return;
    Instance.reset(this);
    world().DontDestroyOnLoad(&gameObject());
    RequestInterstitial();
}

void CBAds::OnEnable() {
    if (single_) token_ = AdNetwork(*this, kNetwork).notices.Subscribe(this, &CBAds::onNotice);
}

// A token of 0 means not subscribed, so an instance that never subscribed has nothing to undo
// here.
void CBAds::OnDisable() {
    if (token_) AdNetwork(*this, kNetwork).notices.Unsubscribe(token_);
    token_ = 0;
}

void CBAds::RequestInterstitial() {
    // One load at a time: none while one is under way or a retry is waiting its turn.
    if (loading_ || IsInvoking("RequestInterstitial")) return;
    loading_ = true;
    AdNetwork(*this, kNetwork).Load(kLocation);
}

void CBAds::showInterstitial() {
    engine::AdClient& network = AdNetwork(*this, kNetwork);
    if (network.IsReady(kLocation))
        network.Show(kLocation);
    else
        RequestInterstitial();
}

void CBAds::onNotice(const engine::AdNotice& n) {
    // Load, LoadFailed and Shown count only for kLocation, so another unit's result cannot clear
    // loading_.
    if (n.unit != kLocation) return;
    using K = engine::AdNoticeKind;
    if (n.kind == K::Loaded) didCacheInterstitial(n.unit);
    if (n.kind == K::LoadFailed) didFailToLoadInterstitial(n.unit, n.error);
    if (n.kind == K::Shown) didDisplayInterstitial(n.unit);
}

void CBAds::didCacheInterstitial(const std::string&) {
    loading_ = false;
    retryAttempt = 0;
}

void CBAds::didFailToLoadInterstitial(const std::string&, engine::AdError) {
    loading_ = false;
    ++retryAttempt;
    // The count is raised first: the first failure waits 2 seconds, the third 8. The pending call
    // also blocks other requests meanwhile.
    Invoke("RequestInterstitial", AdRetryDelay(retryAttempt));
}

void CBAds::didDisplayInterstitial(const std::string&) { RequestInterstitial(); }

}  // namespace game
