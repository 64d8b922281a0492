#pragma once
// What the player sees of the demo ad network: a full-screen interstitial over the game (which
// numbered demo network serves it, a countdown, then a close button), a rewarded video (the same
// page, with a skip at once and the reward earned when the countdown ends) and the banners, of
// the height the game's layouts keep free (AdSafeArea), all drawn with our UI on a canvas above
// every other. Return, Space, Escape and a controller's
// A or B close the ad once it may be closed, as its button does. The game itself pauses and
// hushes while an ad is open (it asks AdNetworks::interstitialOpen).

#include <string>

#include "platform/core/World.h"
#include "platform/services/SimulatedAdBackend.h"

namespace engine {

class Button;
class Image;
class Text;

class DemoAdPresenter : public AdScreen::Presenter {
public:
    static constexpr int kSortOrder = 30000;  // above every game canvas

    DemoAdPresenter(World& world, AdScreen& screen);
    ~DemoAdPresenter() override;

    void Opened(const AdScreen::OpenAd& ad) override;
    void Closed() override;
    void BannersChanged(const std::vector<const AdScreen::Banner*>& visible) override;
    void Tick(const AdScreen::OpenAd* open, double countdownLeft) override;

    // The presenter's root object (made on first use); null before.
    GameObject* root() const { return root_.get(); }

private:
    GameObject* ensureRoot();
    void closeByKeys();

    World& world_;
    AdScreen& screen_;
    Ref<GameObject> root_;
    Ref<GameObject> interstitial_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<GameObject> bottomBanner_;
    Ref<GameObject> topBanner_;
    bool rewardedVideo_ = false;
    int openedFrame_ = -1;
};

}  // namespace engine
