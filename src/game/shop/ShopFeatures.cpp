/*
 * Sells three features for coins and keeps their cards in step with stored preferences. Each frame
 * Update lifts the locks that the balance reaches, then passes each bought feature to showBought,
 * which swaps the buying objects for the owned button. Buy charges through Wallet, records the
 * purchase and refreshes the card, while Switch flips the stored on/off value of a bought one.
 * Preferences hold the lasting state, so the component itself keeps none between calls.
 */
#include "game/shop/ShopFeatures.h"

#include "game/shop/ShopNotice.h"

#include "game/shop/Features.h"
#include "game/shop/CoinBursts.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(ShopFeatures)

void ShopFeatures::describe(engine::TypeBuilder<ShopFeatures>& t) {
    t.field("notice", &ShopFeatures::notice)
        .field("Alock1", &ShopFeatures::Alock1).field("Alock2", &ShopFeatures::Alock2)
        .field("Alock3", &ShopFeatures::Alock3)
        .field("Add1", &ShopFeatures::Add1).field("Add2", &ShopFeatures::Add2).field("Add3", &ShopFeatures::Add3)
        .field("CoinAndNum1", &ShopFeatures::CoinAndNum1).field("CoinAndNum2", &ShopFeatures::CoinAndNum2)
        .field("CoinAndNum3", &ShopFeatures::CoinAndNum3)
        .field("Button1", &ShopFeatures::Button1).field("Button2", &ShopFeatures::Button2)
        .field("Button3", &ShopFeatures::Button3)
        .field("State1", &ShopFeatures::State1).field("State2", &ShopFeatures::State2)
        .field("State3", &ShopFeatures::State3)
        .op("Selected1", &ShopFeatures::Selected1).op("Selected2", &ShopFeatures::Selected2)
        .op("Selected3", &ShopFeatures::Selected3)
        .op("Switch1", &ShopFeatures::Switch1).op("Switch2", &ShopFeatures::Switch2)
        .op("Switch3", &ShopFeatures::Switch3)
        .op("Buy", &ShopFeatures::Buy)
        .op("Switch", &ShopFeatures::Switch);
}

namespace {
// Scene references may be unset, so a missing object is passed over and the rest of the card still
// updates.
void setActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// A number outside 1 to 3 yields a row of nulls, which setActive and the label check in showBought
// both tolerate.
ShopFeatures::FeatureObjects ShopFeatures::objectsOf(int feature) const {
    switch (feature) {
        case 1: return {Alock1.get(), Add1.get(), CoinAndNum1.get(), Button1.get(), State1.get()};
        case 2: return {Alock2.get(), Add2.get(), CoinAndNum2.get(), Button2.get(), State2.get()};
        case 3: return {Alock3.get(), Add3.get(), CoinAndNum3.get(), Button3.get(), State3.get()};
        default: return {nullptr, nullptr, nullptr, nullptr, nullptr};
    }
}

// Safe to repeat: Update calls it each frame for a bought feature, while Buy and Switch call it so
// the card changes at once. The label is read back from preferences, so a new value has to be
// stored before the call.
void ShopFeatures::showBought(int feature) {
    const FeatureObjects o = objectsOf(feature);
    setActive(o.lock, false);
    setActive(o.buy, false);
    setActive(o.tag, false);
    setActive(o.own, true);
    if (o.state) o.state->text = Features::IsOn(world().prefs(), feature) ? "ON" : "OFF";
}

void ShopFeatures::Update() {
    const engine::Prefs& prefs = world().prefs();
    const int balance = prefs.GetInt(PrefKeys::kBest);
    // Locks follow the balance in price order; a lifted one stays lifted within the scene.
    for (int f = 1; f <= Features::kCount; ++f) {
        // Stopping at the first price out of reach relies on prices that never fall from one
        // feature to the next. Were they 100, 200 and 300, a balance of 250 would lift two locks
        // and stop at the third.
        if (balance < Features::kPrices[f - 1]) break;
        setActive(objectsOf(f).lock, false);
    }
    // This pass doesn't stop early, since a later feature may be bought while an earlier one is
    // not.
    for (int f = 1; f <= Features::kCount; ++f)
        if (Features::IsBought(prefs, f)) showBought(f);
}

void ShopFeatures::Buy(int feature) {
    // Checked before the price lookup, because features count from 1 and prices from 0: feature 0
    // would index -1.
    if (!Features::IsValid(feature)) return;
    engine::Prefs& prefs = world().prefs();
    if (Features::IsBought(prefs, feature)) return;
    // The charge comes before the record, so a refused payment returns with nothing stored. The
    // bought check above keeps a second tap from charging again.
    if (!Wallet::Spend(world(), Features::kPrices[feature - 1])) {
        GlobalAudioPlayer::PlaySFX(Wallet::kRefusedSound);
        if (ShopNotice* n = notice.get())
            n->Say(ShopNotice::Shortfall(Wallet::Shortfall(world(), Features::kPrices[feature - 1])));
        return;
    }
    prefs.SetInt(Features::BoughtKey(feature), feature);
    showBought(feature);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
    // The screen's own coin burst, over its balance, when it has one.
    if (coinseffect* burst = GetComponent<coinseffect>()) burst->PlayEffectCoins();
    Wallet::RefreshTotalLabel(world());
}

void ShopFeatures::Switch(int feature) {
    engine::Prefs& prefs = world().prefs();
    if (!Features::IsBought(prefs, feature)) return;
    // Written before showBought, which rereads the stored value to choose ON or OFF.
    prefs.SetInt(Features::OnKey(feature), Features::IsOn(prefs, feature) ? 0 : 1);
    showBought(feature);
    GlobalAudioPlayer::PlaySFX("ButtonStart");
}

}  // namespace game
