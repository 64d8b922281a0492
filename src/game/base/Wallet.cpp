#include "game/base/Wallet.h"

#include "game/base/PrefKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"

namespace game::Wallet {

FB_CLASS_WIDE(totalShown, engine::Event<>)
FB_CLASS_WIDE(balanceShown, engine::Event<>)

int Balance(engine::World& world) { return world.prefs().GetInt(PrefKeys::kBest); }

void Add(engine::World& world, int delta) {
    engine::Prefs& prefs = world.prefs();
    prefs.SetInt(PrefKeys::kBest, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest), delta));
    prefs.SetInt(PrefKeys::kBest2, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest2), delta));
}

bool Spend(engine::World& world, int price) {
    if (Balance(world) < price) return false;
    Add(world, -price);
    return true;
}

void RefreshTotalLabel(engine::World&) { totalShown.Raise(); }

void RefreshBalanceLabels(engine::World&) { balanceShown.Raise(); }

}  // namespace game::Wallet
