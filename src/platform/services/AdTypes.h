#pragma once
// The words of the ad-network contract (AdClient.h): what a client reports, why something
// failed, banner sizes and places, and the player's consent.

#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace engine {

// Every notice a client raises, on the main thread.
enum class AdNoticeKind {
    Initialized,           // the network is ready for loads
    InitializationFailed,  // error and message say why; loads fail until a new Initialize works
    Loaded,                // the interstitial of `unit` is ready to show
    LoadFailed,
    Shown,                 // the interstitial is on screen
    ShowFailed,            // nothing was shown
    Clicked,               // the player tapped the ad
    Closed,                // the player closed it; the game has the screen again
    BannerLoaded,
    BannerLoadFailed,
    BannerShown,
    BannerHidden,
    BannerClicked,
    Rewarded,              // a rewarded video was watched to its end (before its Closed)
};
const char* AdNoticeKindName(AdNoticeKind kind);

enum class AdError {
    None,
    NotInitialized,   // a load before the network was initialised
    InvalidArgument,  // an empty or malformed key or ad unit id
    InvalidKey,       // the key or game id is not this app's
    NoFill,           // the network had no ad to give
    Timeout,
    NotReady,         // show of an ad that has not loaded
    AlreadyShowing,   // another interstitial is on screen
    Internal,
};
// Upper-case names as networks print them ("NO_FILL").
const char* AdErrorName(AdError error);

enum class BannerSize { Standard, Smart };  // smart: the full width of the screen
enum class BannerPosition { BottomCenter, TopCenter };

// Whether ads may be chosen from what is known about the player.
enum class AdConsent { NonPersonalised, Personalised };
const char* AdConsentName(AdConsent consent);

struct AdNotice {
    AdNoticeKind kind{};
    int network = 0;
    std::string unit;  // the ad unit (or location) it is about; empty for initialisation
    AdError error = AdError::None;
    std::string message;
};

// What Initialize hands a network.
struct AdInit {
    std::string key;    // app key, SDK key or game id; empty when the client's settings hold it
    bool testMode = true;
    std::string userId;
    std::vector<std::string> adUnitKinds;  // the kinds of ads the app will ask for, where a network wants them
};

}  // namespace engine

FB_ENUM_NAMES(engine::BannerSize, {"Standard", 0}, {"Smart", 1})
FB_ENUM_NAMES(engine::BannerPosition, {"BottomCenter", 0}, {"TopCenter", 1})
