#pragma once
// The ad networks of the game: one AdClient per network (numbered 1 to 5), the player's consent
// handed to all of them, and what the simulated networks have on screen.
//
//   AdClient& cb = Services::Of(world()).ads().Client(1);
//   Services::Of(world()).ads().SetConsent(AdConsent::Personalised);
//
// Every World starts with the recording stand-ins (nothing is drawn; automation fails loads and
// closes ads: "ad_fail_next", "ad_close"); the windowed runner switches to the demo network,
// which draws its interstitials and banners over the game and holds game time while an
// interstitial is open. Networks, credentials, fill rates and load times come from the
// settings asset "Ads" (AdSettings.h).
//
// @warning Main thread only.

#include <array>
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/AdClient.h"
#include "platform/services/AdSettings.h"
#include "platform/services/SimulatedAdBackend.h"

namespace engine {

class World;

class AdNetworks {
public:
    static constexpr int kNetworks = AdSettings::kNetworks;

    AdNetworks(World& world, MainThreadQueue& queue);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    // New clients (with the backends now in use) for these settings.
    void Configure(std::shared_ptr<const AdSettings> settings);
    const AdSettings& settings() const { return *settings_; }
    const AdNetworkSettings& NetworkSettings(int network) const { return settings_->Network(network); }

    // The client of network 1 to 5. Any other number is logged and gets network 0, whose
    // every load and show fails: game code never crashes on a wrong number.
    AdClient& Client(int network);

    // Tells every client at once (and every client made later).
    void SetConsent(AdConsent consent);
    AdConsent consent() const { return consent_; }

    // True while an interstitial or a rewarded video of any network covers the game: from the
    // show until it is closed (the simulated networks' screen says so at once, a real network
    // from its Shown notice on). The game pauses and hushes itself meanwhile.
    bool interstitialOpen() const;
    // Raised with interstitialOpen() as soon as it changes: within the call that opened or
    // closed a simulated network's ad, or on a real network's Shown and Closed notices.
    Event<bool> interstitialChanged;

    // The bands the visible banners take along the bottom and the top of the world's screen,
    // in screen pixels (AdScreen::ReservedBand). Layouts keep every control out of them; see
    // AdSafeArea (platform/ui) for the same in a canvas's units.
    AdScreen::Band ReservedBand() const;
    // The visible banners' own rectangles on the world's screen (AdScreen::BannerRects).
    std::vector<Rect> BannerRects() const;

    // The desktop game's demo network (with its UI over the game, when the UI module has
    // registered its presenter).
    void UseDemoBackends();
    using PresenterFactory = std::function<std::unique_ptr<AdScreen::Presenter>(World&, AdScreen&)>;
    static void SetDemoPresenterFactory(PresenterFactory factory);
    bool usingDemo() const { return demo_; }
    AdScreen& screen() { return screen_; }
    const AdScreen& screen() const { return screen_; }
    // The stand-in of a network when it is in use, else null.
    RecordingAdBackend* recording(int network);
    SimulatedAdBackend* simulated(int network);

    void Tick(double seconds);
    void WriteState(nlohmann::json& out) const;

private:
    std::unique_ptr<AdBackend> makeBackend(int network);
    void build();
    void openMaybeChanged();
    bool lastOpen_ = false;

    World& world_;
    MainThreadQueue& queue_;
    std::shared_ptr<const AdSettings> settings_;
    AdConsent consent_ = AdConsent::NonPersonalised;
    bool demo_ = false;
    AdScreen screen_;
    std::array<std::unique_ptr<AdClient>, kNetworks + 1> clients_;
};

}  // namespace engine
