#pragma once
// The spendable balance "Best" and its mirror "Best2": their one writer. Both change together in
// one operation, with the counters held at the ends of the 32-bit range; every change raises
// `Changed`, which the balance and coin labels subscribe to (no label scans the scene or polls
// the store for it). Also the sounds of a purchase and of a refused one.

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game::Wallet {

inline constexpr const char* kPurchaseSound = "Coin";
inline constexpr const char* kRefusedSound = "ButtonClick";

int Balance(engine::World& world);
// Reads both keys, then writes each plus `delta` (no check: the death penalty may go below 0).
// Returns the new "Best".
int Add(engine::World& world, long long delta);
// Charges `price` when the balance reaches it; false (and nothing written) otherwise.
bool Spend(engine::World& world, int price);
// How many coins short of `price` the balance is; 0 when it is enough.
int Shortfall(engine::World& world, int price);

// Asks every coin label to show the stored values again (the "refresh the coin total label"
// step of the menus); a change through Add raises it by itself.
void RefreshTotalLabel(engine::World& world);

// Raised after every change of the balance and by RefreshTotalLabel.
extern engine::Event<> Changed;

}  // namespace game::Wallet
