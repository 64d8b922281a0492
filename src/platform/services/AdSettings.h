#pragma once
// The ads part of the build's configuration (assets/settings/Ads.json): for each of the five
// networks its credentials and ad unit ids (the app's own, test mode on in this build), and how
// the demo network behaves in play - the share of loads it fills and how long a load takes - so
// that failures, retries and back-offs happen while playing. Read once by every World.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace engine {

// An ad unit id under the name the game looks it up by ("interstitialAndroid").
struct AdUnitSetting {
    FB_RECORD(AdUnitSetting)
    std::string name;
    std::string id;
    static void describe(TypeBuilder<AdUnitSetting>& t);
};

struct AdNetworkSettings {
    FB_RECORD(AdNetworkSettings)
    int number = 0;              // 1 to 5
    std::string title;           // what the demo network shows as its name
    std::string key;             // app key, SDK key or game id the network expects (empty: none)
    std::string keyIos;          // the iOS one, where the network has two
    bool testMode = true;
    // The client initialises itself with `key` when it is created: the network's credentials
    // belong to its own settings, and game code never initialises it.
    bool startsItself = false;
    std::vector<AdUnitSetting> units;
    float fillRate = 1.0f;       // demo: share of interstitial and banner loads that fill
    float loadSeconds = 1.0f;    // demo and stand-in: real seconds a load takes
    Color accent{0.2f, 0.5f, 0.9f, 1.0f};  // demo: the colour of its ads

    // The id of a unit by name; empty when there is none.
    std::string Unit(const std::string& name) const;
    static void describe(TypeBuilder<AdNetworkSettings>& t);
};

struct AdSettings {
    FB_RECORD(AdSettings)
    std::vector<AdNetworkSettings> networks;
    float initSeconds = 0.3f;          // how long an initialisation takes
    float countdownSeconds = 5.0f;     // demo: the interstitial can be closed after this
    float standInCloseSeconds = 3.0f;  // stand-in: an open ad closes itself after this (0: never)
    // How often the game may show an interstitial: at least this many seconds from the end of
    // one (or a request that was let through) to the next. The remote record may override it.
    float minInterstitialSeconds = 60.0f;
    // None in the first seconds of a fresh install's first session.
    float firstSessionQuietSeconds = 120.0f;
    // A result screen (a win) stays readable this long before an interstitial may cover it.
    float resultReadSeconds = 1.5f;

    static constexpr const char* kAssetName = "Ads";
    static constexpr int kNetworks = 5;
    // The asset; without one, five networks that fill every load after a second, with no
    // credentials (the wrappers' loads then fail as they would with a wrong build).
    static std::shared_ptr<const AdSettings> Load();
    // The entry of a network; a default one when the asset has none.
    const AdNetworkSettings& Network(int number) const;
    static void describe(TypeBuilder<AdSettings>& t);
};

}  // namespace engine
