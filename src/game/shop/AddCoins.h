#pragma once
// The reward screen's buttons: small coin rewards into the spendable balance (+10, +3), a skip
// that plays the running scene again, and the ad rotation step when the screen starts and after
// a skip.

#include "game/level/UISceneLoader.h"

namespace game {

class AddCoins : public UISceneLoader {
    FB_COMPONENT(AddCoins, UISceneLoader)
public:
    void Add();
    void Add3();
    void ShowReword() {}
    void skiip();
    // One step of the ad rotation: asks the scene's rotation for an interstitial, when the scene
    // has one (a scene without ads shows none).
    void Ads();

    void Start() override;

    static void describe(engine::TypeBuilder<AddCoins>& t);
};

}  // namespace game
