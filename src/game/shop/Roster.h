#pragma once
// The playable characters. Look 0 is the starting fighter, owned from the first run; looks 1
// to 7 are sold in the character shop as slots 1, 3, 4, 5, 6, 7 and 8, in that order (there is
// no slot 2). Everything that shows or uses "the chosen character" (the shop's equipped marks,
// the selection stand, the player in the levels) counts in look indexes.
//
// The chosen look is remembered under kEquippedKey; a stored value that is out of range or names
// a character not bought reads as look 0.

#include "platform/store/Prefs.h"

namespace game::Roster {

inline constexpr const char* kEquippedKey = "EquippedCharacter";
inline constexpr int kLookCount = 8;
inline constexpr int kShopSlots[] = {1, 3, 4, 5, 6, 7, 8};
inline constexpr int kShopPrices[] = {1200, 3300, 11000, 13000, 15000, 20000, 30000};
inline constexpr int kShopSlotCount = 7;

// The price of a shop slot; 0 for a number that is not a slot.
int PriceOfSlot(int slot);
// The shop slot selling a look: 0 for the starting look, -1 out of range.
int SlotOfLook(int look);
// Whether the look may be played: the starting look always, the others once bought.
bool IsOwned(const engine::Prefs& prefs, int look);
// The remembered look (0 when nothing valid is stored).
int Equipped(const engine::Prefs& prefs);
// Remembers the look; false (nothing written) for a look out of range or not owned.
bool Equip(engine::Prefs& prefs, int look);

}  // namespace game::Roster
