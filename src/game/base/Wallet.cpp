#include "game/base/Wallet.h"

#include <algorithm>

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
    balanceShown.Raise();
    totalShown.Raise();
    return best;
}

bool Spend(engine::World& world, int price) {
    if (Balance(world) < price) return false;
    Add(world, -static_cast<long long>(price));
    return true;
}

int Shortfall(engine::World& world, int price) {
    return static_cast<int>(std::max<long long>(0, static_cast<long long>(price) - Balance(world)));
}

void RefreshTotalLabel(engine::World&) { totalShown.Raise(); }

void RefreshBalanceLabels(engine::World&) { balanceShown.Raise(); }

}  // namespace game::Wallet
