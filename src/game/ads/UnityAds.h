#pragma once
// The fourth network's start: initialised as soon as the wrapper is created, with the game id
// of the running platform (the iOS one on iOS, the Android one elsewhere) and the test flag.
// UnityInterstitial and UnityBanner use the same network.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"

namespace game {

class UnityAds : public engine::Component {
    FB_COMPONENT(UnityAds, engine::Component)
public:
    static constexpr int kNetwork = 4;

    static engine::Ref<UnityAds> Instance;

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;

    UnityAds();

    void InitializeAds();
    void OnInitializationComplete();
    void OnInitializationFailed(engine::AdError error, const std::string& message);

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<UnityAds>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
};

}  // namespace game
