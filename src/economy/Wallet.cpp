/*
 * Changes the balance through Add, which writes both keys before raising Changed, so subscribers
 * read finished values. Spend reaches the store through Add as well.
 */
#include "economy/Wallet.h"

#include <algorithm>

#include "frame/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game::Wallet {

FB_CLASS_WIDE(Changed, engine::Event<>)

int Balance(engine::World& world) { return world.prefs().GetInt(PrefKeys::kBest); }

int Add(engine::World& world, long long delta) {
    engine::Prefs& prefs = world.prefs();
    const int best = PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest), delta);
    prefs.SetInt(PrefKeys::kBest, best);
    // The mirror gets the same delta on its own stored value, not a copy of the new balance.
    prefs.SetInt(PrefKeys::kBest2, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest2), delta));
    Changed.Raise();
    return best;
}

bool Spend(engine::World& world, int price) {
    if (Balance(world) < price) return false;
    Add(world, -static_cast<long long>(price));
    return true;
}

int Shortfall(engine::World& world, int price) {
    // Price 500 with balance 120 gives 380; with balance 700 the -200 becomes 0.
    return static_cast<int>(std::max<long long>(0, static_cast<long long>(price) - Balance(world)));
}

void RefreshTotalLabel(engine::World&) { Changed.Raise(); }

}  // namespace game::Wallet
