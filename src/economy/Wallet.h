#pragma once
// The spendable balance "Best" and its mirror "Best2", changed together in one operation, and
// the small steps every coin writer shares: refreshing the scene's coin total label and the
// sounds of a purchase and of a refused one.

#include "platform/core/World.h"

namespace game::Wallet {

inline constexpr const char* kPurchaseSound = "Coin";
inline constexpr const char* kRefusedSound = "ButtonClick";

int Balance(engine::World& world);
// Reads both keys, then writes each plus `delta` (no check: the death penalty may go below 0).
void Add(engine::World& world, int delta);
// Charges `price` when the balance reaches it; false (and nothing written) otherwise.
bool Spend(engine::World& world, int price);

// Calls transferCoin() on the scene's coin total label, when the scene has one.
void RefreshTotalLabel(engine::World& world);
// Refreshes every balance label of the scene (the spendable coins shown beside prices).
void RefreshBalanceLabels(engine::World& world);

}  // namespace game::Wallet
