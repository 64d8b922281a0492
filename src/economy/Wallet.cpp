/*
 * Reads and changes the coin balance in the preference store. Spend goes through Add, so a
 * purchase lowers both keys; neither refreshes a label, so that is left to the caller.
 */
#include "economy/Wallet.h"

#include "economy/BalanceLabel.h"
#include "economy/CoinsManager.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game::Wallet {

int Balance(engine::World& world) { return world.prefs().GetInt(PrefKeys::kBest); }

void Add(engine::World& world, int delta) {
    engine::Prefs& prefs = world.prefs();
    prefs.SetInt(PrefKeys::kBest, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest), delta));
    prefs.SetInt(PrefKeys::kBest2, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kBest2), delta));
}

bool Spend(engine::World& world, int price) {
    // A balance equal to the price passes and leaves 0.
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
