#pragma once
// The menu actions that the level UI's buttons call: the shop, feature shop, character selection
// and settings screens opened and closed by name, the coin packs (in-app purchases, see
// CoinPacks) and the 500 bonus, the three outside links, quitting, the menu sound, and the
// forwards to the character shop and the ad rotation.
//
// Screens are shown through the scene's screen manager, found at each call; the character
// selection panel `SelectCharacter` is shown and hidden directly. The links are the build's own
// (assets/settings/Services.json, names "MoreGame", "Review", "PrivacyPolicy"); only https:
// addresses are opened from here.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace game {

class UIManager;

class MainMenu : public engine::Component {
    FB_COMPONENT(MainMenu, engine::Component)
public:
    engine::ClipPtr Vortane;
    engine::Ref<engine::GameObject> SelectCharacter;

    void vortane();
    void Add500();
    void Add2500() { buyPack(2500); }
    void Add5500() { buyPack(5500); }
    void Add6600() { buyPack(6600); }
    void Add11000() { buyPack(11000); }
    void Add30000() { buyPack(30000); }
    void Add250000() { buyPack(250000); }
    void ChangeYes(int x);
    void select();
    void OPENFeatures();
    void CLOSFeatures();
    void OPENSacado();
    void CLOSSacado();
    void CLOSSacado2();
    void OPENSHOP();
    void CLOSSHOP();
    void CLOSSHOP2();
    void OPENESETTINGS();
    void CLOSSETTINGS();
    void CLOSSETTINGS2();
    void MoreGame() { openLink("MoreGame"); }
    void Review() { openLink("Review"); }
    void PrivacyPolicy() { openLink("PrivacyPolicy"); }
    void Quit();
    void REWORED() {}
    void Admob();

    void Awake() override;

    static void describe(engine::TypeBuilder<MainMenu>& t);

private:
    UIManager* screens() const;
    void buyPack(int amount);
    void openLink(const char* name);
    void refreshCoins();

    engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
