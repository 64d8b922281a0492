/*
 * Simulates ad networks in real time: each backend keeps a queue of pending starts and loads, and
 * its Tick counts them down and hands the due ones to finish, which decides the outcome and
 * reports it through notify. A loaded interstitial becomes a ready unit that one show uses up;
 * banners live on the AdScreen, which the backends hold by reference and which must outlive them.
 * Ads and banners carry callbacks that capture their backend, so none may run after that backend
 * is gone. Attach comes first, then Initialize, then loads; AdScreen has its own Tick for
 * countdown, reward and automatic closing.
 */
#include "platform/services/SimulatedAdBackend.h"

#include <algorithm>

namespace engine {

// ---- the screen ----------------------------------------------------------------------------

void AdScreen::UsePresenter(std::unique_ptr<Presenter> presenter) {
    presenter_ = std::move(presenter);
    // A presenter installed while an ad or banners are up has missed their events, so it is
    // brought up to date here. Null is allowed and leaves the screen undrawn.
    if (presenter_ && open_) presenter_->Opened(*open_);
    BannersChanged();
}

bool AdScreen::Open(OpenAd ad) {
    if (open_) return false;
    ad.seconds = 0;
    open_ = std::move(ad);
    if (presenter_) presenter_->Opened(*open_);
    if (openChanged) openChanged();
    return true;
}

bool AdScreen::Close() {
    if (!open_) return false;
    // The ad is moved out and open_ emptied before any callback runs, so the callbacks already see
    // a free screen and the running function is not stored in the slot that a new Open would fill.
    OpenAd ad = std::move(*open_);
    open_.reset();
    if (presenter_) presenter_->Closed();
    if (ad.closed) ad.closed();
    if (openChanged) openChanged();
    return true;
}

void AdScreen::Click() {
    if (open_ && open_->clicked) open_->clicked();
}

double AdScreen::countdownLeft() const { return open_ ? std::max(0.0, countdownSeconds - open_->seconds) : 0.0; }

AdScreen::Banner& AdScreen::BannerFor(int network, const std::string& unit) {
    for (auto& b : banners_)
        if (b->network == network && b->unit == unit) return *b;
    // Banners are held by pointer, so the returned reference survives growth of the vector and
    // ends only when the banner is removed. A new one is neither loaded nor wanted, hence
    // invisible.
    banners_.push_back(std::make_unique<Banner>());
    banners_.back()->network = network;
    banners_.back()->unit = unit;
    return *banners_.back();
}

void AdScreen::RemoveBanner(int network, const std::string& unit) {
    std::erase_if(banners_, [&](const auto& b) { return b->network == network && b->unit == unit; });
    BannersChanged();
}

void AdScreen::RemoveAllBanners() {
    banners_.clear();
    BannersChanged();
}

void AdScreen::ClickBanner(int network, const std::string& unit) {
    for (const auto& b : banners_)
        if (b->network == network && b->unit == unit && b->visible() && b->clicked) {
            b->clicked();
            // The callback may change banners_, so the loop must not continue after it.
            return;
        }
}

// The presenter receives raw pointers into banners_. Any change to visibility or removal has to
// end in this call, or the presenter may keep pointers to destroyed banners.
void AdScreen::BannersChanged() {
    if (!presenter_) return;
    std::vector<const Banner*> visible;
    for (const auto& b : banners_)
        if (b->visible()) visible.push_back(b.get());
    presenter_->BannersChanged(visible);
}

AdScreen::Band AdScreen::ReservedBand(Vector2 screen) const {
    Band band;
    const float h = BannerHeightPixels(screen);
    // Assigned, not added: two visible banners on the same edge share one band of height h.
    for (const auto& b : banners_)
        if (b->visible()) (b->position == BannerPosition::TopCenter ? band.top : band.bottom) = h;
    return band;
}

std::vector<Rect> AdScreen::BannerRects(Vector2 screen) const {
    std::vector<Rect> out;
    const float h = BannerHeightPixels(screen);
    if (h <= 0) return out;
    const float w = banners_.empty() ? 0 : std::min(screen.x, kStandardBannerUnits * h / kBannerUnits);
    for (const auto& b : banners_) {
        if (!b->visible()) continue;
        const float width = b->size == BannerSize::Smart ? screen.x : w;
        // The origin is at the bottom, so a top banner starts one height below the upper edge. On
        // 1280 x 720, h is 72 and a standard banner is 728 wide, giving x = (1280 - 728) / 2 = 276
        // and y = 648.
        const float y = b->position == BannerPosition::TopCenter ? screen.y - h : 0.0f;
        out.push_back({(screen.x - width) * 0.5f, y, width, h});
    }
    return out;
}

float AdScreen::BannerHeightPixels(Vector2 screen) {
    // Written as a negated test so that NaN sizes give 0 as well as zero and negative ones.
    if (!(screen.x > 0 && screen.y > 0)) return 0;
    return kBannerUnits * std::min(screen.x / kBannerLayout.x, screen.y / kBannerLayout.y);
}

void AdScreen::Tick(double seconds) {
    if (open_) {
        open_->seconds += seconds;
        if (open_->rewardedVideo && !open_->earned && open_->seconds >= countdownSeconds) {
            // Set before the callback so that the reward is given once per opening, however many
            // ticks follow.
            open_->earned = true;
            if (open_->rewarded) open_->rewarded();
        }
        // The stand-in's player watches a rewarded video to its end before closing it.
        const double closeAt = open_->rewardedVideo ? std::max(autoCloseSeconds, countdownSeconds) : autoCloseSeconds;
        // With autoCloseSeconds 2 and countdownSeconds 5, a plain interstitial closes at 2 and a
        // rewarded video at 5, in the same tick that earns the reward, so Rewarded precedes
        // Closed.
        if (autoCloseSeconds > 0 && open_->seconds >= closeAt) {
            Close();
            return;
        }
    }
    if (presenter_) presenter_->Tick(open_ ? &*open_ : nullptr, countdownLeft());
}

// ---- one network ---------------------------------------------------------------------------

SimulatedAdBackend::SimulatedAdBackend(const AdNetworkSettings& settings, const AdSettings& all, AdScreen& screen)
    : settings_(settings), initSeconds_(std::max(0.0f, all.initSeconds)), screen_(screen) {}

// The number is stamped on every notice and is part of each banner's identity; changing it later
// would cut this backend off from banners it has already loaded. Notices sent before a callback is
// attached are dropped.
void SimulatedAdBackend::Attach(int network, Notify notify) {
    network_ = network;
    notify_ = std::move(notify);
}

void SimulatedAdBackend::notify(AdNoticeKind kind, const std::string& unit, AdError error, std::string message) {
    if (notify_) notify_(AdNotice{kind, network_, unit, error, std::move(message)});
}

void SimulatedAdBackend::Initialize(const AdInit& init) {
    userId_ = init.userId;
    pending_.push_back({Pending::Init, {}, initSeconds_, init});
}

void SimulatedAdBackend::Load(const std::string& unit) {
    // A reload gives up the ad already held, so IsReady is false until the new load fills. Loads
    // of one unit are not merged: each finishes with its own notice.
    std::erase(ready_, unit);
    pending_.push_back({Pending::Interstitial, unit, std::max(0.0f, settings_.loadSeconds), {}});
}

bool SimulatedAdBackend::IsReady(const std::string& unit) const {
    return std::find(ready_.begin(), ready_.end(), unit) != ready_.end();
}

void SimulatedAdBackend::Show(const std::string& unit) { open(unit, false); }
void SimulatedAdBackend::ShowRewarded(const std::string& unit) { open(unit, true); }

void SimulatedAdBackend::open(const std::string& unit, bool rewardedVideo) {
    // Checked before readiness, so a refused show leaves the loaded ad available for a later one.
    if (screen_.open()) {
        notify(AdNoticeKind::ShowFailed, unit, AdError::AlreadyShowing, "another ad is on screen");
        return;
    }
    if (!IsReady(unit)) {
        notify(AdNoticeKind::ShowFailed, unit, AdError::NotReady, "no ad has loaded for this unit");
        return;
    }
    // One show spends the unit, including duplicate entries from repeated loads; the next show
    // needs a new Load.
    std::erase(ready_, unit);
    AdScreen::OpenAd ad;
    ad.network = network_;
    ad.title = settings_.title;
    ad.unit = unit;
    ad.consent = consent_;
    ad.accent = settings_.accent;
    ad.closed = [this, unit] { notify(AdNoticeKind::Closed, unit); };
    ad.clicked = [this, unit] { notify(AdNoticeKind::Clicked, unit); };
    ad.rewardedVideo = rewardedVideo;
    ad.rewarded = [this, unit] { notify(AdNoticeKind::Rewarded, unit); };
    // Open runs openChanged at once, so its listener hears of the ad before the Shown notice is
    // sent.
    screen_.Open(std::move(ad));
    notify(AdNoticeKind::Shown, unit);
}

void SimulatedAdBackend::Destroy(const std::string& unit) {
    std::erase(ready_, unit);
    // A cancelled load sends no notice at all. An ad of this unit that is already on screen stays
    // open.
    std::erase_if(pending_, [&](const Pending& p) { return p.kind == Pending::Interstitial && p.unit == unit; });
}

void SimulatedAdBackend::LoadBanner(const std::string& unit, BannerSize size, BannerPosition position) {
    AdScreen::Banner& b = screen_.BannerFor(network_, unit);
    b.title = settings_.title;
    b.size = size;
    b.position = position;
    b.accent = settings_.accent;
    // Reloading hides a visible banner without a BannerHidden notice. Its wanted flag is kept, so
    // it reappears by itself once the load fills.
    b.loaded = false;
    b.clicked = [this, unit] { notify(AdNoticeKind::BannerClicked, unit); };
    // Unlike Load, a newer request replaces the pending one, so only the latest reports a result.
    std::erase_if(pending_, [&](const Pending& p) { return p.kind == Pending::Banner && p.unit == unit; });
    pending_.push_back({Pending::Banner, unit, std::max(0.0f, settings_.loadSeconds), {}});
    screen_.BannersChanged();
}

void SimulatedAdBackend::ShowBanner(const std::string& unit) {
    for (const auto& b : screen_.banners())
        if (b->network == network_ && b->unit == unit) {
            bool was = b->visible();
            b->wanted = true;
            // Only a real change from hidden to visible is reported. If the load is still running,
            // just the wish is stored and finish sends BannerShown later.
            if (!was && b->visible()) {
                notify(AdNoticeKind::BannerShown, unit);
                screen_.BannersChanged();
            }
        }
}

void SimulatedAdBackend::HideBanner(const std::string& unit) {
    for (const auto& b : screen_.banners())
        if (b->network == network_ && b->unit == unit) {
            bool was = b->visible();
            b->wanted = false;
            if (was) {
                notify(AdNoticeKind::BannerHidden, unit);
                screen_.BannersChanged();
            }
        }
}

void SimulatedAdBackend::DestroyBanner(const std::string& unit) {
    // Left in the queue, the load would still use up a forced failure or a fill draw for a banner
    // that no longer exists.
    std::erase_if(pending_, [&](const Pending& p) { return p.kind == Pending::Banner && p.unit == unit; });
    screen_.RemoveBanner(network_, unit);
}

void SimulatedAdBackend::FailNextLoads(int count, AdError error) {
    // Replaces any earlier count instead of adding to it; 0 or less cancels it. The count is spent
    // when loads finish, so loads already pending are affected too.
    failNext_ = std::max(0, count);
    failError_ = error;
}

std::vector<std::string> SimulatedAdBackend::readyUnits() const { return ready_; }

std::vector<std::string> SimulatedAdBackend::loadingUnits() const {
    std::vector<std::string> out;
    for (const Pending& p : pending_)
        if (p.kind == Pending::Interstitial) out.push_back(p.unit);
    return out;
}

void SimulatedAdBackend::Tick(double seconds) {
    // Finish what is due, in the order it was asked for; a notice may not start new work here
    // (notices are delivered later), so the list is stable while it is walked.
    // Loads that are done while the network is still starting wait for it, as networks do.
    const bool starting = std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.kind == Pending::Init; });
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->left -= seconds;
        // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16,
        // which must count as due. Because starting was read before the loop, held loads finish at
        // the earliest one tick after the start does: with 0.5 s to start, a 0.2 s load and ticks
        // of 0.25 s, the start ends on tick 2 and the load on tick 3.
        if (it->left <= 1e-9 && (it->kind == Pending::Init || !starting)) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) finish(p);
}

void SimulatedAdBackend::finish(const Pending& p) {
    if (p.kind == Pending::Init) {
        const std::string& key = p.init.key;
        // Keys are compared only when both sides have one; either configured key is then accepted.
        if (!key.empty() && !settings_.key.empty() && key != settings_.key && key != settings_.keyIos) {
            // A failed restart also revokes an earlier success, so later loads fail until a start
            // succeeds.
            initialized_ = false;
            notify(AdNoticeKind::InitializationFailed, {}, AdError::InvalidKey, "the key is not this app's");
            return;
        }
        initialized_ = true;
        notify(AdNoticeKind::Initialized, {});
        return;
    }
    const bool banner = p.kind == Pending::Banner;
    const AdNoticeKind failed = banner ? AdNoticeKind::BannerLoadFailed : AdNoticeKind::LoadFailed;
    // Pending starts hold loads back, so this is reached when no start was requested or the last
    // one failed. It does not use up a forced failure.
    if (!initialized_) {
        notify(failed, p.unit, AdError::NotInitialized, "the network has not been initialised");
        return;
    }
    bool fills;
    AdError error = AdError::NoFill;
    // A forced failure skips Fills, so it takes no number from the demo network's random sequence.
    if (failNext_ > 0) {
        --failNext_;
        fills = false;
        error = failError_;
    } else {
        fills = Fills();
    }
    if (!fills) {
        notify(failed, p.unit, error, error == AdError::NoFill ? "no ad to show right now" : "the load failed");
        return;
    }
    if (!banner) {
        ready_.push_back(p.unit);
        notify(AdNoticeKind::Loaded, p.unit);
        return;
    }
    // If the banner was wanted before its load finished, BannerShown follows BannerLoaded
    // directly.
    for (const auto& b : screen_.banners())
        if (b->network == network_ && b->unit == p.unit) {
            b->loaded = true;
            notify(AdNoticeKind::BannerLoaded, p.unit);
            if (b->visible()) notify(AdNoticeKind::BannerShown, p.unit);
        }
    screen_.BannersChanged();
}

DemoAdBackend::DemoAdBackend(const AdNetworkSettings& settings, const AdSettings& all, AdScreen& screen)
    : SimulatedAdBackend(settings, all, screen),
      fillRate_(std::clamp(settings.fillRate, 0.0f, 1.0f)),
      random_(static_cast<unsigned>(0xad5eed + settings.number)) {}

// The draw is compared strictly, so a rate of 0 never fills and 0.25 fills about one load in four.
// The fixed seed repeats the same sequence of draws on every run.
bool DemoAdBackend::Fills() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < fillRate_; }

}  // namespace engine
