#pragma once
// The client of one ad network, as game code uses it: initialise with a key or game id, load an
// interstitial, ask whether it is ready, show it, destroy it; banners of a size at a position;
// and the network's notices, raised on the main thread.
//
//   AdClient& ads = Services::Of(world()).ads().Client(3);
//   ads.notices.Subscribe(this, &ApplovinAds::OnNotice);
//   ads.Initialize({sdkKey});
//   ads.Load(adUnitId);                       // later: Loaded or LoadFailed
//   if (ads.IsReady(adUnitId)) ads.Show(adUnitId);   // later: Shown ... Closed, or ShowFailed
//
// Every call answers through `notices` at the start of a later frame, never inside the call, so
// a handler may call the client again without recursion. Faults of the caller (an empty or
// malformed key or unit id) are answered the same way, as failures with InvalidArgument, and
// logged as "ads: network N: ...". A Load of a unit whose load is under way joins it: one
// answer comes, whoever asked. Nothing here ever stops the game.
//
// @warning Main thread only. A backend's notify may run on any thread; it only posts.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/AdBackend.h"
#include "platform/services/MainThreadQueue.h"

namespace engine {

class AdClient {
public:
    static constexpr size_t kMaxIdLength = 128;
    // Non-empty, at most kMaxIdLength, printable ASCII without spaces.
    static bool ValidId(const std::string& id);

    AdClient(int network, std::string title, MainThreadQueue& queue, std::unique_ptr<AdBackend> backend);
    ~AdClient();
    AdClient(const AdClient&) = delete;
    AdClient& operator=(const AdClient&) = delete;

    int network() const { return network_; }
    const std::string& title() const { return title_; }
    AdBackend& backend() { return *backend_; }
    const AdBackend& backend() const { return *backend_; }
    // Loads under way end unanswered; the new backend starts uninitialised.
    void UseBackend(std::unique_ptr<AdBackend> backend);

    void Initialize(const AdInit& init);
    // True once the network reported Initialized (until a later initialisation fails).
    bool initialized() const { return initialized_; }
    void SetConsent(AdConsent consent);

    void Load(const std::string& unit);
    bool IsReady(const std::string& unit) const;
    void Show(const std::string& unit);
    // A rewarded video: Shown, then Rewarded only if it was watched to its end, then Closed.
    void ShowRewarded(const std::string& unit);
    // Between Shown and Closed (or ShowFailed): an ad of this network covers the game.
    bool showing() const { return showing_; }
    void Destroy(const std::string& unit);

    void LoadBanner(const std::string& unit, BannerSize size, BannerPosition position);
    void ShowBanner(const std::string& unit);
    void HideBanner(const std::string& unit);
    void DestroyBanner(const std::string& unit);
    // Where the next LoadBanner without a position puts its banner.
    void SetBannerPosition(BannerPosition position) { bannerPosition_ = position; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    void LoadBanner(const std::string& unit, BannerSize size) { LoadBanner(unit, size, bannerPosition_); }

    Event<const AdNotice&> notices;

    // What the client has done, for dumps and tests.
    struct Counts {
        int initializations = 0, loads = 0, joinedLoads = 0, loaded = 0, loadFailures = 0;
        int shows = 0, shown = 0, showFailures = 0, closed = 0, clicks = 0, rewards = 0;
        int bannerLoads = 0, bannersShown = 0;
    };
    const Counts& counts() const { return counts_; }
    const std::vector<std::string>& loadsUnderWay() const { return loading_; }
    // The last notices, oldest first ("Loaded Interstitial_Android", "LoadFailed x NO_FILL").
    const std::deque<std::string>& recent() const { return recent_; }

    void Tick(double seconds) { backend_->Tick(seconds); }

private:
    void post(AdNotice notice);  // from the backend, any thread
    void deliver(const AdNotice& notice);
    void refuse(AdNoticeKind kind, const std::string& unit, const std::string& why);

    int network_;
    std::string title_;
    MainThreadQueue& queue_;
    std::unique_ptr<AdBackend> backend_;
    // Notices of a replaced backend (or of a client being destroyed) are dropped.
    CancelToken backendToken_;
    bool initialized_ = false;
    bool showing_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::vector<std::string> loading_;
    Counts counts_;
    std::deque<std::string> recent_;
};

}  // namespace engine
