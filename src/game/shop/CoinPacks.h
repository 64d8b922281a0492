#pragma once
// The coin packs of the menus are in-app purchases. A pack's button starts the purchase through
// the purchase service; only when the store confirms are the coins credited: the spendable
// balance "Best" and its mirror "Best2" by the pack's amount, the class-wide pack counters of the
// coin labels likewise, and the scene's coin total label refreshed. A cancelled or failed
// purchase changes nothing. The credit does not depend on the button that asked: a purchase
// confirmed after its scene was left is still paid out.

#include "platform/core/World.h"

namespace game::CoinPacks {

// false when the store did not take the request (another purchase is waiting), or when the
// balance could not hold the pack (refused before the store is asked, so nothing is paid).
bool Buy(engine::World& world, int amount);
// Whether a pack of `amount` fits the balances "Best" and "Best2".
bool CanCredit(engine::World& world, int amount);
// The credit of a confirmed pack.
void Credit(engine::World& world, int amount);

// "coins_2500" and the shop price shown for a pack of that amount.
const char* PriceOf(int amount);

}  // namespace game::CoinPacks
