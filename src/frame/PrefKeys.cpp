/*
 * Builds stored keys from a fixed stem and a checked number; a number out of range is logged and
 * aborts the program, so no malformed key is returned.
 */
#include "frame/PrefKeys.h"

#include "platform/core/Log.h"

#include <cstdlib>

namespace game::PrefKeys {

namespace {
[[noreturn]] void badNumber(const char* what, int n) {
    engine::LogErrorf("game", "%s: %d is not a valid number", what, n);
    std::abort();
}
}  // namespace

std::string RedGreenLight(int phase) {
    if (phase < 1 || phase > kLightPhases) badNumber("redgreenLight key", phase);
    return "redgreenLight" + std::to_string(phase);
}

std::string DeathOf(int contestant) {
    if (contestant < 1 || contestant > kContestants) badNumber("Death key", contestant);
    return "Death" + std::to_string(contestant);
}

// Slots 1 and 3 to 8 pass; 2 is refused.
bool IsShopSlot(int slot) { return slot == 1 || (slot >= 3 && slot <= 8); }

std::string Alock(int slot) {
    if (!IsShopSlot(slot)) badNumber("Alock key", slot);
    return "Alock" + std::to_string(slot);
}

std::string Selected(int slot) {
    if (!IsShopSlot(slot)) badNumber("Selected key", slot);
    // Slot 1's key carries no number: 1 gives "Selected", 3 gives "Selected3".
    return slot == 1 ? std::string("Selected") : "Selected" + std::to_string(slot);
}

}  // namespace game::PrefKeys
