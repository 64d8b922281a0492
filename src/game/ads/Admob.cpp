/*
 * Runs one ad network whose unit ids arrive from a remote record. Start launches a read and a
 * timed sequence side by side. If the interstitial id is there when the wait ends, the sequence
 * starts the network itself; otherwise it hands over to Update, which repeats the read and calls
 * startFB once the id has come. The stored FB and FB2 values steer that handover, and
 * networkStarted_ gates the requests for ads.
 */
#include "game/ads/Admob.h"

#include "game/ads/AdSingle.h"
#include "game/base/PrefKeys.h"
#include "game/ads/InterstitialCap.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(Admob)

FB_CLASS_WIDE(Admob::Instance, engine::Ref<Admob>)

void Admob::describe(engine::TypeBuilder<Admob>& t) {
    t.field("InterstitialF", &Admob::InterstitialF)
        .field("BannerF", &Admob::BannerF)
        .op("showInterstitial", &Admob::showInterstitial)
        .op("RequestInterstitial", &Admob::RequestInterstitial)
        .op("RequestInterstitialAds", &Admob::RequestInterstitialAds)
        .op("destroyInterstitial", &Admob::destroyInterstitial)
        .op("RequestBanner", &Admob::RequestBanner)
        .op("showBanner", &Admob::showBanner)
        .op("hideBanner", &Admob::hideBanner)
        .op("destroyBanner", &Admob::destroyBanner)
        .op("HandleOnAdOpened", &Admob::HandleOnAdOpened)
        .op("getdata", &Admob::getdata)
        .op("startFB", &Admob::startFB)
        .op("StartSequence", &Admob::StartSequence);
}

// Control characters go first, so a tab or line break at either end cannot shield the spaces
// beside it from the trim. The cut comes last and counts bytes, so leading spaces do not use up
// the allowed length.
std::string Admob::CleanId(const engine::RemoteRecord& value) {
    if (!value.IsText()) return {};
    std::string out;
    for (char c : value.Text()) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        out += c;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > kMaxIdLength) out.resize(kMaxIdLength);
    return out;
}

void Admob::Awake() { single_ = ClaimSingle(this, Instance); }

void Admob::Start() {
    if (!single_) return;
    engine::Prefs& prefs = world().prefs();
    // Both values outlive a run, so they are set back to 1 here; a 2 left in FB by the last run
    // would keep Update from calling startFB.
    prefs.SetInt(PrefKeys::kFB, 1);
    prefs.SetInt(PrefKeys::kFB2, 1);
    Instance.reset(this);
    world().DontDestroyOnLoad(&gameObject());
    AdNetwork(*this, kNetwork).notices.Subscribe(this, &Admob::onNotice);
    getdata();
    StartCoroutine(StartSequence(), "StartSequence");
}

void Admob::getdata() {
    // One read at a time: a caller that asks every frame keeps one read going, not one a frame.
    if (reading_) return;
    reading_ = true;
    ++readsStarted_;
    engine::Services::Of(world()).remote().Read(kRecordPath, this, [this](const engine::RemoteResult& r) {
        // On the main thread (the service hands results over at the start of a frame).
        reading_ = false;
        // Stamped for failed reads too, since Update measures its retry gap from the end of a read
        // and not from its start.
        lastReadEnded_ = time().unscaledTime;
        if (!r.ok) return;
        // The banner id first, then the interstitial id: nothing acts on the pair before the
        // interstitial id is there.
        if (std::string banner = CleanId(r.record.Child("Banner")); !banner.empty()) BannerF = banner;
        // A missing or unusable child leaves the id already held untouched.
        if (std::string inter = CleanId(r.record.Child("Interstitial")); !inter.empty()) InterstitialF = inter;
        // The owner may tune how often interstitials come without a release.
        if (std::optional<double> seconds = r.record.Child("MinInterstitialSeconds").Number())
            InterstitialCap::SetRemoteInterval(static_cast<float>(*seconds));
        if (std::optional<double> seconds = r.record.Child("FirstSessionQuietSeconds").Number())
            InterstitialCap::SetRemoteQuiet(static_cast<float>(*seconds));
    });
}

// Ends in one of two states. With an id, FB becomes 2 and FB2 stays 1, so Update keeps returning
// early. Without one, FB stays 1 and FB2 becomes 2, which sets Update to work.
engine::Routine Admob::StartSequence() {
    co_await engine::WaitSeconds{kStartWait};
    if (!InterstitialF.empty()) {
        initialiseNetwork();
        RequestInterstitialAds();
        engine::Log(InterstitialF);
        engine::Log(BannerF);
        world().prefs().SetInt(PrefKeys::kFB, 2);
    }
    if (InterstitialF.empty()) world().prefs().SetInt(PrefKeys::kFB2, 2);
}

void Admob::Update() {
    if (!single_) return;
    engine::Prefs& prefs = world().prefs();
    if (prefs.GetInt(PrefKeys::kFB2) != 2) return;
    // lastReadEnded_ begins far in the past, so the gap holds back a read only after an earlier
    // one has ended.
    if (InterstitialF.empty() && !reading_ && time().unscaledTime - lastReadEnded_ >= kReadRetryGap) {
        getdata();
        engine::Log("vide");
    }
    // Runs each frame while FB is 1, but startFB returns at once until the id is known; then it
    // sets FB to 2 and is not called again.
    if (prefs.GetInt(PrefKeys::kFB) == 1) startFB();
}

void Admob::startFB() {
    if (InterstitialF.empty()) return;
    initialiseNetwork();
    RequestInterstitial();
    engine::Log(InterstitialF);
    engine::Log(BannerF);
    world().prefs().SetInt(PrefKeys::kFB, 2);
}

void Admob::initialiseNetwork() {
    const engine::AdNetworkSettings& config = AdNetworkConfig(*this, kNetwork);
    engine::AdInit init;
    init.key = config.key;
    init.testMode = config.testMode;
    AdNetwork(*this, kNetwork).Initialize(init);  // its completion needs no answer
    networkStarted_ = true;
}

// Shows an interstitial only when one is loaded; a call that finds none ready starts a load
// instead, and the ad can then serve a later call. The interval check lives here because Admobads
// in the rotation calls this without asking InterstitialCap itself.
void Admob::showInterstitial() {
    if (InterstitialF.empty() || !networkStarted_) return;
    engine::AdClient& network = AdNetwork(*this, kNetwork);
    if (interstitial_.exists && network.IsReady(interstitial_.unit)) {
        // Not too often: a refused request keeps the loaded ad for a later break.
        if (!InterstitialCap::Allow(world())) return;
        InterstitialCap::LetThrough(world());
        network.Show(interstitial_.unit);
    } else
        RequestInterstitial();
}

void Admob::RequestInterstitial() {
    if (InterstitialF.empty() || !networkStarted_) return;
    destroyInterstitial();  // the new handle replaces the old one
    // The handle keeps its own copy of the id, so destroying or showing still names the unit that
    // was loaded even if a later read changes InterstitialF.
    interstitial_ = {InterstitialF, true};
    AdNetwork(*this, kNetwork).Load(InterstitialF);
}

void Admob::RequestInterstitialAds() { RequestInterstitial(); }

void Admob::destroyInterstitial() {
    if (!interstitial_.exists) return;
    AdNetwork(*this, kNetwork).Destroy(interstitial_.unit);
    interstitial_ = {};
}

// Only loads the banner and records its handle; showBanner, hideBanner and destroyBanner do
// nothing until that handle exists.
void Admob::RequestBanner() {
    if (BannerF.empty() || !networkStarted_) return;
    destroyBanner();
    bannerView_ = {BannerF, true};
    AdNetwork(*this, kNetwork).LoadBanner(BannerF, engine::BannerSize::Smart, engine::BannerPosition::BottomCenter);
}

void Admob::showBanner() {
    if (bannerView_.exists) AdNetwork(*this, kNetwork).ShowBanner(bannerView_.unit);
}

void Admob::hideBanner() {
    if (bannerView_.exists) AdNetwork(*this, kNetwork).HideBanner(bannerView_.unit);
}

void Admob::destroyBanner() {
    if (!bannerView_.exists) return;
    AdNetwork(*this, kNetwork).DestroyBanner(bannerView_.unit);
    bannerView_ = {};
}

void Admob::HandleOnAdOpened() { destroyBanner(); }

// Notices of other kinds or for other units are ignored; a click on the current banner removes it,
// and another needs a new RequestBanner.
void Admob::onNotice(const engine::AdNotice& n) {
    if (n.kind == engine::AdNoticeKind::BannerClicked && bannerView_.exists && n.unit == bannerView_.unit)
        HandleOnAdOpened();
}

}  // namespace game
