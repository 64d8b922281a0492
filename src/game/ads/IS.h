#pragma once
// The second network of the rotation: initialised at start with the app key and the kinds of
// ads the app uses, a first interstitial asked for 3.0 seconds of game time later, the next one
// whenever the shown one is closed. Shows without asking whether an ad is ready (the client
// reports a failed show when none is). Banner operations for UI bindings; a tapped banner is
// destroyed.

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"

namespace game {

class IS : public engine::Component {
    FB_COMPONENT(IS, engine::Component)
public:
    static constexpr int kNetwork = 2;
    static constexpr float kFirstRequestDelay = 3.0f;
    static constexpr const char* kInterstitialUnit = "DefaultInterstitial";
    static constexpr const char* kBannerUnit = "DefaultBanner";

    static engine::Ref<IS> Instance;

    void RequestInterstitial();
    void showInterstitial();
    void RequestBanner();
    void showBanner();
    void hideBanner();
    void destroyBanner();
    void BannerAdClickedEvent();
    void InterstitialAdClosedEvent();

    void Awake() override;
    void Start() override;

    static void describe(engine::TypeBuilder<IS>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
};

}  // namespace game
