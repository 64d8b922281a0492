/*
 * Keeps two stored counters in step: Add is the one path that writes them, Spend goes through it
 * after checking the balance, and the rest read or ask the labels to redraw.
 */
#include "game/base/Wallet.h"

#include <algorithm>
#include <climits>

#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game::Wallet {

FB_CLASS_WIDE(totalShown, engine::Event<>)
FB_CLASS_WIDE(balanceShown, engine::Event<>)

int Balance(engine::World& world) { return world.prefs().GetInt(PrefKeys::kBest); }

int Add(engine::World& world, long long delta) {
    engine::Prefs& prefs = world.prefs();
    const int best = PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest), delta);
    prefs.SetInt(PrefKeys::kBest, best);
    prefs.SetInt(PrefKeys::kBest2, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest2), delta));
    // Raised after both writes, because the labels read the store when told.
    balanceShown.Raise();
    totalShown.Raise();
    return best;
}

bool Spend(engine::World& world, int price) {
    if (Balance(world) < price) return false;
    // Widened before the negation, since negating INT_MIN as an int would overflow.
    Add(world, -static_cast<long long>(price));
    return true;
}

// A price of 100 against 30 gives 70; against 130 the difference is -30, held at 0.
int Shortfall(engine::World& world, int price) {
    // Held at the top: a balance far below zero is still "short by a great deal", never negative.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(price) - Balance(world), 0, INT_MAX));
}

void RefreshTotalLabel(engine::World&) { totalShown.Raise(); }

void RefreshBalanceLabels(engine::World&) { balanceShown.Raise(); }

}  // namespace game::Wallet
