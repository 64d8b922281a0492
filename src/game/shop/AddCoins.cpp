/*
 * Pays small rewards through the wallet, plays the purchase sound and then updates the display, by
 * a different route for each amount: Add has the scene's label object run its transfer, while Add3
 * has the wallet refresh the total label. Start and skiip both end in the ad step.
 */
#include "game/shop/AddCoins.h"

#include "game/shop/CoinsMAnager2.h"
#include "game/ads/AdsDuration.h"
#include "platform/core/Log.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(AddCoins)

void AddCoins::describe(engine::TypeBuilder<AddCoins>& t) {
    t.op("Add", &AddCoins::Add)
        .op("Add3", &AddCoins::Add3)
        .op("ShowReword", &AddCoins::ShowReword)
        .op("skiip", &AddCoins::skiip)
        .op("Ads", &AddCoins::Ads);
}

void AddCoins::Start() { Ads(); }

void AddCoins::Add() {
    Wallet::Add(world(), 10);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
    if (CoinsMAnager2* label = FindObjectOfType<CoinsMAnager2>()) label->transferCoin();
}

void AddCoins::Add3() {
    Wallet::Add(world(), 3);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
    Wallet::RefreshTotalLabel(world());
}

void AddCoins::skiip() {
    LoadScene(world().sceneName());
    Ads();
}

void AddCoins::Ads() {
    const int slot = world().prefs().GetInt(PrefKeys::kADS);
    // A slot outside 1 to 4, such as 0 or 5, ends the step silently, before the scene is searched.
    if (slot < 1 || slot > 4) return;
    if (!FindObjectOfType<AdsDuration>()) {
        engine::Log("AddCoins: no AdsDuration in this scene; no ad shown");
        return;
    }
    // The rotation step every screen takes: one network by the slot, and not too often.
    game::Ads(*this);
}

}  // namespace game
