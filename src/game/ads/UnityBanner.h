#pragma once
// The fourth network's banner: loaded at start at the configured position and shown as soon as
// it has loaded; it stays until hidden. The unit is the iOS one on iOS, the Android one
// elsewhere. A failed load is only logged.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"
#include "platform/ui/Button.h"

namespace game {

class UnityBanner : public engine::Component {
    FB_COMPONENT(UnityBanner, engine::Component)
public:
    static constexpr int kNetwork = 4;

    static engine::Ref<UnityBanner> Instance;

    engine::Ref<engine::Button> _loadBannerButton;
    engine::Ref<engine::Button> _showBannerButton;
    engine::Ref<engine::Button> _hideBannerButton;
    engine::BannerPosition _bannerPosition = engine::BannerPosition::BottomCenter;
    std::string _androidAdUnitId;  // 14 characters
    std::string _iOSAdUnitId;      // 10 characters
    std::string _adUnitId;

    UnityBanner();

    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked();
    void OnBannerShown();
    void OnBannerHidden();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<UnityBanner>& t);

private:
    void onNotice(const engine::AdNotice& n);
    bool single_ = false;
};

}  // namespace game
