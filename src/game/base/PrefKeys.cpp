#include "game/base/PrefKeys.h"

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"

namespace game::PrefKeys {

namespace {
// A caller's fault: said in the log, and the key is spelled all the same so the caller carries
// on (no other part of the game reads such a key).
void badNumber(const char* what, int n) { engine::LogErrorf("game", "%s: %d is not a valid number", what, n); }
}  // namespace

std::string RedGreenLight(int phase) {
    if (phase < 1 || phase > kLightPhases) badNumber("redgreenLight key", phase);
    return "redgreenLight" + std::to_string(phase);
}

std::string DeathOf(int contestant) {
    if (contestant < 1 || contestant > kContestants) badNumber("Death key", contestant);
    return "Death" + std::to_string(contestant);
}

int AddSaturated(int value, long long delta) {
    return static_cast<int>(std::clamp<long long>(value + delta, INT_MIN, INT_MAX));
}

bool IsShopSlot(int slot) { return slot == 1 || (slot >= 3 && slot <= 8); }

std::string Alock(int slot) {
    if (!IsShopSlot(slot)) badNumber("Alock key", slot);
    return "Alock" + std::to_string(slot);
}

std::string Selected(int slot) {
    if (!IsShopSlot(slot)) badNumber("Selected key", slot);
    return slot == 1 ? std::string("Selected") : "Selected" + std::to_string(slot);
}

}  // namespace game::PrefKeys
