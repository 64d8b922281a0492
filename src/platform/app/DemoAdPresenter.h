#pragma once
// What the player sees of the demo ad network: a full-screen interstitial over the game (which
// numbered demo network serves it, a countdown, then a close button) and the banner strips, all
// drawn with our UI on a canvas above every other. Game time is held at 0 while an interstitial
// is open, and given back as it was when it closes (a scale set meanwhile, by a scene start for
// instance, is the one given back).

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
    void holdTime();

    World& world_;
    AdScreen& screen_;
    Ref<GameObject> root_;
    Ref<GameObject> interstitial_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<GameObject> bottomBanner_;
    Ref<GameObject> topBanner_;
    bool holding_ = false;
    float heldScale_ = 1.0f;
};

}  // namespace engine
