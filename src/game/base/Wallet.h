#pragma once
// The spendable balance "Best" and its mirror "Best2": their one writer. Both change together in
// one operation, with the counters held at the ends of the 32-bit range, and every change tells
// the labels through the class-wide events below (no label scans the scene or polls the store
// for it). Also the sounds of a purchase and of a refused one.

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game::Wallet {

inline constexpr const char* kPurchaseSound = "Coin";
inline constexpr const char* kRefusedSound = "ButtonClick";

int Balance(engine::World& world);
// Reads both keys, then writes each plus `delta` (no check: the death penalty may go below 0);
// raises both label events. Returns the new "Best".
int Add(engine::World& world, long long delta);
// Charges `price` when the balance reaches it; false (and nothing written) otherwise.
bool Spend(engine::World& world, int price);
// How many coins short of `price` the balance is; 0 when it is enough.
int Shortfall(engine::World& world, int price);

// Labels that show the stored totals subscribe to these (bound to themselves) and read the
// store when raised: the coin total labels to `totalShown`, the balance labels beside prices
// to `balanceShown`.
extern engine::Event<> totalShown;
extern engine::Event<> balanceShown;

// Asks the scene's coin total labels to show the stored level coins again.
void RefreshTotalLabel(engine::World& world);
// Asks every balance label to show the spendable coins again.
void RefreshBalanceLabels(engine::World& world);

}  // namespace game::Wallet
