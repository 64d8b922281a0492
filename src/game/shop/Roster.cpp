/*
 * Converts between look indexes and shop slots through arrays matched by position, and keeps
 * ownership and the chosen look in the preferences.
 */
#include "game/shop/Roster.h"

#include "game/base/PrefKeys.h"

namespace game::Roster {

int PriceOfSlot(int slot) {
    for (int i = 0; i < kShopSlotCount; ++i)
        if (kShopSlots[i] == slot) return kShopPrices[i];
    return 0;
}

int SlotOfLook(int look) {
    if (look < 0 || look >= kLookCount) return -1;
    // Look 0 has no array entry, so the others sit one place lower: look 2 reads entry 1, which is
    // slot 3.
    return look == 0 ? 0 : kShopSlots[look - 1];
}

bool IsOwned(const engine::Prefs& prefs, int look) {
    const int slot = SlotOfLook(look);
    if (slot < 0) return false;
    // A bought slot stores its own number: slot 3 is owned when its key holds 3.
    return slot == 0 || prefs.GetInt(PrefKeys::Selected(slot)) == slot;
}

int Equipped(const engine::Prefs& prefs) {
    const int look = prefs.GetInt(kEquippedKey);
    return IsOwned(prefs, look) ? look : 0;
}

bool Equip(engine::Prefs& prefs, int look) {
    if (!IsOwned(prefs, look)) return false;
    prefs.SetInt(kEquippedKey, look);
    return true;
}

}  // namespace game::Roster
