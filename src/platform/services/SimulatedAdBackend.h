#pragma once
// The ad network of this build, played by the program itself: the demo network of the desktop
// game and the recording stand-in of headless runs share it. Loads take the network's
// configured seconds of real time and fill or fail; a shown interstitial is open on the shared
// AdScreen until it is closed; banners are loaded, shown and hidden per unit. The two differ in
// what decides a fill (DemoAdBackend: the configured fill rate; the stand-in: every load fills
// unless a test or script failed the next one) and in what the player sees (the AdScreen's
// presenter).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/AdBackend.h"
#include "platform/services/AdSettings.h"

namespace engine {

// What the simulated networks have on screen: at most one interstitial at a time, for all of
// them, and the banners. A presenter (the demo network's UI) draws it; the stand-in has none.
class AdScreen {
public:
    struct OpenAd {
        int network = 0;
        std::string title;
        std::string unit;
        AdConsent consent = AdConsent::NonPersonalised;
        Color accent;
        double seconds = 0;  // real time it has been open
        // A rewarded video: the player may close it at any time; watched for countdownSeconds
        // it has earned its reward (`rewarded` runs once, before `closed`).
        bool rewardedVideo = false;
        bool earned = false;
        std::function<void()> closed;   // tells its network
        std::function<void()> clicked;
        std::function<void()> rewarded;
    };
    struct Banner {
        int network = 0;
        std::string title;
        std::string unit;
        BannerSize size = BannerSize::Standard;
        BannerPosition position = BannerPosition::BottomCenter;
        Color accent;
        bool loaded = false;
        bool wanted = false;  // ShowBanner came (perhaps before the load finished)
        bool visible() const { return loaded && wanted; }
        std::function<void()> clicked;
    };
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void Opened(const OpenAd&) {}
        virtual void Closed() {}
        virtual void BannersChanged(const std::vector<const Banner*>& visible) { (void)visible; }
        virtual void Tick(const OpenAd* open, double countdownLeft) { (void)open, (void)countdownLeft; }
    };

    void UsePresenter(std::unique_ptr<Presenter> presenter);
    // Runs at once whenever an interstitial opens or closes (AdNetworks passes it on).
    std::function<void()> openChanged;
    Presenter* presenter() { return presenter_.get(); }

    // Seconds before an open interstitial may be closed (the demo's countdown).
    double countdownSeconds = 5;
    // An open interstitial closes itself after this many seconds (0: only Close ends it); a
    // rewarded video not before it has earned its reward.
    double autoCloseSeconds = 0;

    const std::optional<OpenAd>& open() const { return open_; }
    bool Open(OpenAd ad);
    // Ends the open interstitial (the close button, a script, a test). False when none is open.
    bool Close();
    // The player tapped the open ad.
    void Click();
    double countdownLeft() const;

    Banner& BannerFor(int network, const std::string& unit);
    void RemoveBanner(int network, const std::string& unit);
    void RemoveAllBanners();
    // The player tapped a banner (nothing when it is gone by now).
    void ClickBanner(int network, const std::string& unit);
    void BannersChanged();
    const std::vector<std::unique_ptr<Banner>>& banners() const { return banners_; }

    void Tick(double seconds);

    // The bands along the bottom and the top edge of the screen that the visible banners take,
    // in screen pixels. A banner's band is the whole width of the screen whatever the banner's
    // own width: nothing the player may touch belongs beside a banner either, so every canvas
    // keeps its controls out of the band (AdSafeArea) and the demo network fills it.
    struct Band {
        float bottom = 0, top = 0;
        bool operator==(const Band&) const = default;
    };
    Band ReservedBand(Vector2 screen) const;
    // The visible banners themselves, in screen pixels (origin bottom-left): a smart banner the
    // whole width, a standard one 728 units wide, centred.
    std::vector<Rect> BannerRects(Vector2 screen) const;
    static constexpr float kStandardBannerUnits = 728;
    // The height of a banner on a screen of that size, in pixels: 72 units of a layout of
    // 800 x 720 fitted into the screen (72 px on a 1280 x 720 landscape, 65 px on a 720 x 1280
    // portrait window, 97 px on a 1080 x 2400 portrait phone), near the 50 dp of phone banners.
    static constexpr float kBannerUnits = 72;
    static constexpr Vector2 kBannerLayout{800, 720};
    static float BannerHeightPixels(Vector2 screen);

private:
    std::unique_ptr<Presenter> presenter_;
    std::optional<OpenAd> open_;
    std::vector<std::unique_ptr<Banner>> banners_;
};

class SimulatedAdBackend : public AdBackend {
public:
    SimulatedAdBackend(const AdNetworkSettings& settings, const AdSettings& all, AdScreen& screen);

    void Attach(int network, Notify notify) override;
    void Initialize(const AdInit& init) override;
    void SetConsent(AdConsent consent) override { consent_ = consent; }
    void Load(const std::string& unit) override;
    bool IsReady(const std::string& unit) const override;
    void Show(const std::string& unit) override;
    void ShowRewarded(const std::string& unit) override;
    void Destroy(const std::string& unit) override;
    void LoadBanner(const std::string& unit, BannerSize size, BannerPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void DestroyBanner(const std::string& unit) override;
    void Tick(double seconds) override;

    // The next `count` loads (interstitial or banner) fail with `error`.
    void FailNextLoads(int count = 1, AdError error = AdError::NoFill);
    int failNext() const { return failNext_; }
    bool initialized() const { return initialized_; }
    AdConsent consent() const { return consent_; }
    const std::string& userId() const { return userId_; }
    std::vector<std::string> readyUnits() const;
    std::vector<std::string> loadingUnits() const;

protected:
    // Whether a load that has taken its time fills (after any failed-next has been used).
    virtual bool Fills() = 0;

private:
    struct Pending {
        enum Kind { Init, Interstitial, Banner } kind;
        std::string unit;
        double left;
        AdInit init;
    };
    void notify(AdNoticeKind kind, const std::string& unit, AdError error = AdError::None, std::string message = {});
    void finish(const Pending& p);
    void open(const std::string& unit, bool rewardedVideo);

    AdNetworkSettings settings_;
    double initSeconds_;
    AdScreen& screen_;
    int network_ = 0;
    Notify notify_;
    bool initialized_ = false;
    AdConsent consent_ = AdConsent::NonPersonalised;
    std::string userId_;
    std::vector<Pending> pending_;
    std::vector<std::string> ready_;
    int failNext_ = 0;
    AdError failError_ = AdError::NoFill;
};

// The stand-in of headless runs and tests: every load fills unless FailNextLoads said otherwise;
// nothing is drawn; an open interstitial waits for Close (the script's "ad_close") or closes
// itself after the configured seconds.
class RecordingAdBackend : public SimulatedAdBackend {
public:
    using SimulatedAdBackend::SimulatedAdBackend;
    const char* Name() const override { return "recording"; }

protected:
    bool Fills() override { return true; }
};

// The demo network of the desktop game: fills by the configured rate (a generator of its own,
// seeded by the network's number, so the game's randomness is untouched).
class DemoAdBackend : public SimulatedAdBackend {
public:
    DemoAdBackend(const AdNetworkSettings& settings, const AdSettings& all, AdScreen& screen);
    const char* Name() const override { return "demo"; }

protected:
    bool Fills() override;

private:
    float fillRate_;
    std::mt19937 random_;
};

}  // namespace engine
