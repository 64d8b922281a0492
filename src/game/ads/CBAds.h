#pragma once
// The first network of the rotation. Its credentials belong to the network client's own
// settings; the wrapper keeps one interstitial cached at the home-screen location and shows it
// when asked. After a failed load it waits 2, 4, 8, ... 64 seconds of game time before the next
// (reset by a load that works), and it never has two loads under way.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"

namespace game {

class CBAds : public engine::Component {
    FB_COMPONENT(CBAds, engine::Component)
public:
    static constexpr int kNetwork = 1;
    static constexpr const char* kLocation = "HomeScreen";

    static engine::Ref<CBAds> Instance;

    int retryAttempt = 0;  // failed loads in a row

    void RequestInterstitial();
    void showInterstitial();
    void didFailToLoadInterstitial(const std::string& location, engine::AdError error);
    void didDisplayInterstitial(const std::string& location);
    void didCacheInterstitial(const std::string& location);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<CBAds>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
    bool loading_ = false;
    unsigned long long token_ = 0;
};

}  // namespace game
