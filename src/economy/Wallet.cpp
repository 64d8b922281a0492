#include "economy/Wallet.h"

#include "economy/BalanceLabel.h"
#include "economy/CoinsManager.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game::Wallet {

int Balance(engine::World& world) { return world.prefs().GetInt(PrefKeys::kBest); }

void Add(engine::World& world, int delta) {
    engine::Prefs& prefs = world.prefs();
    const long long best = prefs.GetInt(PrefKeys::kBest);
    const long long best2 = prefs.GetInt(PrefKeys::kBest2);
    // Saturate rather than wrap: a balance never turns from rich to deeply negative.
    auto clamp = [](long long v) {
        return static_cast<int>(std::min<long long>(INT32_MAX, std::max<long long>(INT32_MIN, v)));
    };
    prefs.SetInt(PrefKeys::kBest, clamp(best + delta));
    prefs.SetInt(PrefKeys::kBest2, clamp(best2 + delta));
}

bool Spend(engine::World& world, int price) {
    if (Balance(world) < price) return false;
    Add(world, -price);
    return true;
}

void RefreshTotalLabel(engine::World& world) {
    if (CoinsManager* label = world.FindObjectOfType<CoinsManager>()) label->transferCoin();
}

void RefreshBalanceLabels(engine::World& world) {
    for (BalanceLabel* label : world.FindObjectsOfType<BalanceLabel>()) label->Refresh();
}

}  // namespace game::Wallet
