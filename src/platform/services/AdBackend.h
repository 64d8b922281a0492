#pragma once
// What one ad network's client asks of the network's own code. The desktop build has two: the
// demo network (DemoAdBackend.cpp: fills and fails by the rates of the settings asset "Ads" and
// draws its interstitials and banners with our UI over the game; the windowed runner installs
// it) and the recording stand-in (RecordingAdBackend.h: headless runs and tests). A phone build
// adds one per network over that network's SDK (docs/ads.md).
//
// Every call comes from the main thread, after AdClient has checked its input (ids are
// non-empty and of printable characters, a Show has a unit). A backend answers only through
// `notify`, later, never inside the call; `notify` is thread-safe (an SDK may call back on a
// thread of its own) and only hands the notice on: the client raises it on the main thread at
// the start of the next frame.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdTypes.h"

namespace engine {

class AdBackend {
public:
    using Notify = std::function<void(AdNotice)>;
    virtual ~AdBackend() = default;

    virtual const char* Name() const = 0;
    // Called once, before anything else.
    virtual void Attach(int network, Notify notify) = 0;

    virtual void Initialize(const AdInit& init) = 0;
    virtual void SetConsent(AdConsent consent) = 0;

    // Interstitials, by ad unit (or location): load, ask, show, forget.
    virtual void Load(const std::string& unit) = 0;
    virtual bool IsReady(const std::string& unit) const = 0;
    virtual void Show(const std::string& unit) = 0;
    virtual void Destroy(const std::string& unit) = 0;
    // A rewarded video of a loaded unit: like Show, and Rewarded comes before Closed when the
    // player watched it to its end (a player may close it early: then no Rewarded). A network
    // without rewarded videos shows an ordinary interstitial, which never rewards.
    virtual void ShowRewarded(const std::string& unit) { Show(unit); }

    // Banners, by ad unit. A loaded banner is on screen only after ShowBanner (which may come
    // before the load has finished).
    virtual void LoadBanner(const std::string& unit, BannerSize size, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    // Once a frame on the main thread, with the real (unscaled) seconds since the last call.
    virtual void Tick(double seconds) { (void)seconds; }
};

}  // namespace engine
