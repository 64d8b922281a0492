/*
 * Runs the fighter shop on two stored marks per slot: the Alock key says that the slot was
 * unlocked, the Selected key that it was bought. Start shows the equipped mark, Update redraws
 * locks and bought slots from the preferences each frame, Buy charges and writes both keys, and
 * ChangeYes equips a fighter through Roster. Update and Buy count in slot numbers, while YESS and
 * ChangeYes count in look indexes; the two must not be mixed, since look 2 is slot 3.
 */
#include "game/shop/Shop.h"

#include "game/shop/ShopNotice.h"

#include "game/shop/CaracterSelection.h"
#include "game/shop/Roster.h"
#include "game/shop/CoinBursts.h"
#include "game/base/Wallet.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Shop)

void Shop::describe(engine::TypeBuilder<Shop>& t) {
    t.field("notice", &Shop::notice)
        .field("YESS", &Shop::YESS)
        .field("SelectedYES", &Shop::SelectedYES)
        .field("Alock1", &Shop::Alock1).field("Alock3", &Shop::Alock3).field("Alock4", &Shop::Alock4)
        .field("Alock5", &Shop::Alock5).field("Alock6", &Shop::Alock6).field("Alock7", &Shop::Alock7)
        .field("Alock8", &Shop::Alock8)
        .field("select", &Shop::select).field("select3", &Shop::select3).field("select4", &Shop::select4)
        .field("select5", &Shop::select5).field("select6", &Shop::select6).field("select7", &Shop::select7)
        .field("select8", &Shop::select8)
        .field("yes", &Shop::yes).field("yes3", &Shop::yes3).field("yes4", &Shop::yes4).field("yes5", &Shop::yes5)
        .field("yes6", &Shop::yes6).field("yes7", &Shop::yes7).field("yes8", &Shop::yes8)
        .field("CoinAndNum", &Shop::CoinAndNum).field("CoinAndNum3", &Shop::CoinAndNum3)
        .field("CoinAndNum4", &Shop::CoinAndNum4).field("CoinAndNum5", &Shop::CoinAndNum5)
        .field("CoinAndNum6", &Shop::CoinAndNum6).field("CoinAndNum7", &Shop::CoinAndNum7)
        .field("CoinAndNum8", &Shop::CoinAndNum8)
        .op("Selected", &Shop::Selected).op("Selected3", &Shop::Selected3).op("Selected4", &Shop::Selected4)
        .op("Selected5", &Shop::Selected5).op("Selected6", &Shop::Selected6).op("Selected7", &Shop::Selected7)
        .op("Selected8", &Shop::Selected8)
        .op("ChangeYes", &Shop::ChangeYes)
        .op("Buy", &Shop::Buy);
}

namespace {
// Accepts null, so a slot may lack some of its objects.
void setActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// Gathers the separately named fields of a slot so that the other methods can loop over slots. A
// number without a case, such as 2, gives four nulls, which setActive ignores.
Shop::SlotObjects Shop::objectsOf(int slot) const {
    switch (slot) {
        case 1: return {Alock1.get(), select.get(), yes.get(), CoinAndNum.get()};
        case 3: return {Alock3.get(), select3.get(), yes3.get(), CoinAndNum3.get()};
        case 4: return {Alock4.get(), select4.get(), yes4.get(), CoinAndNum4.get()};
        case 5: return {Alock5.get(), select5.get(), yes5.get(), CoinAndNum5.get()};
        case 6: return {Alock6.get(), select6.get(), yes6.get(), CoinAndNum6.get()};
        case 7: return {Alock7.get(), select7.get(), yes7.get(), CoinAndNum7.get()};
        case 8: return {Alock8.get(), select8.get(), yes8.get(), CoinAndNum8.get()};
        default: return {nullptr, nullptr, nullptr, nullptr};
    }
}

void Shop::Start() {
    for (const auto& mark : YESS) setActive(mark.get(), false);
    const int stored = Roster::Equipped(world().prefs());
    // A remembered look beyond the list falls back to mark 0 on screen; the stored choice is not
    // changed.
    SelectedYES = stored < static_cast<int>(YESS.size()) ? stored : 0;
    // Checked again because the list may be empty, and then even index 0 is out of range.
    if (SelectedYES < static_cast<int>(YESS.size())) setActive(YESS[SelectedYES].get(), true);
}

void Shop::Update() {
    engine::Prefs& prefs = world().prefs();
    const int balance = prefs.GetInt(PrefKeys::kBest);
    // Unlock by balance in price order, stopping at the first price not reached.
    for (int i = 0; i < Roster::kShopSlotCount; ++i) {
        const int slot = Roster::kShopSlots[i];
        // Stopping early relies on the prices rising along the array. A balance of 12000 opens
        // slots 1, 3 and 4 (1200, 3300, 11000) and stops at slot 5, which costs 13000.
        if (balance < Roster::kShopPrices[i]) break;
        setActive(objectsOf(slot).lock, false);
        // Written once: an unchanged value would still be saved again every few seconds.
        if (prefs.GetInt(PrefKeys::Alock(slot)) != slot) prefs.SetInt(PrefKeys::Alock(slot), slot);
    }
    // Stored unlocks and purchases outlive any drop of the balance.
    for (int slot : Roster::kShopSlots)
        if (prefs.GetInt(PrefKeys::Alock(slot)) == slot) setActive(objectsOf(slot).lock, false);
    // Redrawn from the stored purchases, so slots bought in an earlier session look bought here
    // too. The lock is not touched in this loop; it follows the Alock key above.
    for (int slot : Roster::kShopSlots) {
        if (prefs.GetInt(PrefKeys::Selected(slot)) != slot) continue;
        const SlotObjects o = objectsOf(slot);
        setActive(o.button, false);
        setActive(o.owned, true);
        setActive(o.tag, false);
    }
}

void Shop::Buy(int slot) {
    // Must come before the charge: PriceOfSlot answers 0 for an unknown number, which would be
    // taken as a price.
    if (!PrefKeys::IsShopSlot(slot)) return;
    engine::Prefs& prefs = world().prefs();
    // A second tap, or a second button bound to the same slot, must not charge again.
    if (prefs.GetInt(PrefKeys::Selected(slot)) == slot) return;
    // The charge comes before any change to the slot, so a refusal leaves its keys and objects as
    // they were.
    if (!Wallet::Spend(world(), Roster::PriceOfSlot(slot))) {
        GlobalAudioPlayer::PlaySFX(Wallet::kRefusedSound);
        if (ShopNotice* n = notice.get())
            n->Say(ShopNotice::Shortfall(Wallet::Shortfall(world(), Roster::PriceOfSlot(slot))));
        return;
    }
    // Update would reach the same state from the keys; setting the objects here shows the purchase
    // at once.
    const SlotObjects o = objectsOf(slot);
    setActive(o.button, false);
    setActive(o.owned, true);
    setActive(o.tag, false);
    setActive(o.lock, false);
    // Needed besides the purchase key, because paying can leave the balance below the price. After
    // 11000 is spent from 12000, the remaining 1000 no longer opens slot 4, and this key keeps its
    // lock hidden.
    prefs.SetInt(PrefKeys::Alock(slot), slot);
    // From here on Roster counts the fighter as owned, and another Buy of this slot returns before
    // charging.
    prefs.SetInt(PrefKeys::Selected(slot), slot);
    GlobalAudioPlayer::PlaySFX(Wallet::kPurchaseSound);
    // The screen's own coin burst, over its balance, when it has one.
    if (coinseffect* burst = GetComponent<coinseffect>()) burst->PlayEffectCoins();
    Wallet::RefreshTotalLabel(world());
}

void Shop::showMark(int index) {
    if (index < 0 || index >= static_cast<int>(YESS.size())) return;
    // The old mark is hidden before the new one is shown. When both are the same, this order
    // leaves it visible; the reverse would hide it.
    if (SelectedYES >= 0 && SelectedYES < static_cast<int>(YESS.size())) setActive(YESS[SelectedYES].get(), false);
    setActive(YESS[index].get(), true);
    SelectedYES = index;
}

void Shop::ChangeYes(int index) {
    if (index < 0 || index >= static_cast<int>(YESS.size())) return;
    // Equip checks ownership and stores the look in one step, so the mark moves only after the
    // choice is saved. On a refusal the mark and the stored look both stay.
    if (!Roster::Equip(world().prefs(), index)) {
        GlobalAudioPlayer::PlaySFX(Wallet::kRefusedSound);
        if (ShopNotice* n = notice.get()) n->Say("BUY THIS FIGHTER FIRST");
        return;
    }
    showMark(index);
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    // The selection stand shows the same character.
    if (CaracterSelection* stand = FindObjectOfType<CaracterSelection>()) stand->ShowCaracter(index);
}

}  // namespace game
