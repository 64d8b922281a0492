#pragma once
// The ads tests' fixture: the game fixture with the build's ads settings, the ad components'
// class-wide instances reset, the network stand-ins at hand, and scenes of ad components.

#include <fstream>
#include <sstream>

#include "../frame/GameFixture.h"
#include "platform/core/ClassWide.h"
#include "game/ads/Admob.h"
#include "game/ads/AdsDuration.h"
#include "game/ads/ApplovinAds.h"
#include "game/ads/CBAds.h"
#include "game/ads/IS.h"
#include "game/ads/UnityAds.h"
#include "game/ads/UnityBanner.h"
#include "game/ads/UnityInterstitial.h"
#include "game/base/PrefKeys.h"
#include "platform/services/RecordingRemoteBackend.h"
#include "platform/services/RunningPlatform.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game::testing {

// The ad components' instances are class-wide state like any other; the platform is a test's.
inline void ResetAdStatics() {
    engine::ResetClassWideState();
    engine::OverrideRunningPlatform(std::nullopt);
}

inline std::string ReadSourceAsset(const std::string& relative) {
    std::ifstream in(std::string(FB_SOURCE_DIR) + "/assets/" + relative);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class AdsFixture : public GameFixture {
public:
    // Every ad component of the start-up scene, one object each, as the Ads template has them.
    static constexpr const char* kAllAds = R"([
        {"name": "AdsDuration", "components": [{"type": "AdsDuration"}]},
        {"name": "Admob", "components": [{"type": "Admob"}]},
        {"name": "CBAds", "components": [{"type": "CBAds"}]},
        {"name": "IS", "components": [{"type": "IS"}]},
        {"name": "ApplovinAds", "components": [{"type": "ApplovinAds"}]},
        {"name": "UnityAds", "components": [{"type": "UnityAds"}]},
        {"name": "UnityInterstitial", "components": [{"type": "UnityInterstitial"}]},
        {"name": "UnityBanner", "components": [{"type": "UnityBanner"}]}])";

    void SetUp() override {
        GameFixture::SetUp();
        ResetAdStatics();
        WriteAsset("settings/Ads.json", ReadSourceAsset("settings/Ads.json"));
        world = std::make_unique<engine::World>();  // reads the settings just written
    }
    void TearDown() override {
        GameFixture::TearDown();
        ResetAdStatics();
    }

    engine::AdNetworks& ads() { return engine::Services::Of(*world).ads(); }
    engine::AdClient& client(int n) { return ads().Client(n); }
    engine::RecordingAdBackend& stub(int n) { return *ads().recording(n); }
    engine::RecordingRemoteBackend& remote() { return *engine::Services::Of(*world).recordingRemote(); }
    engine::Prefs& prefs() { return world->prefs(); }
    int pref(const char* key) { return prefs().GetInt(key); }
    float now() const { return world->time.time; }

    // Steps until `done` or `seconds` have passed; false on the time-out.
    template <class F>
    bool StepUntil(F done, float seconds) {
        const float end = world->time.unscaledTime + seconds;
        while (!done()) {
            if (world->time.unscaledTime >= end) return false;
            Step();
        }
        return true;
    }
};

}  // namespace game::testing
