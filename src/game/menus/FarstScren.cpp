/*
 * Answers the start screen's buttons by handing over to the menu, level, wallet, shop and ad code,
 * and keeps no fields of its own. What it does store is the kRedGreen preference: Start writes 0
 * and DisableAllScreens writes 1.
 */
#include "game/menus/FarstScren.h"

#include "game/ads/AdsDuration.h"
#include "game/shop/CoinBursts.h"
#include "game/shop/CoinPacks.h"
#include "game/shop/CoinsManager.h"
#include "game/base/Wallet.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/LevelFlow.h"
#include "game/base/PrefKeys.h"
#include "game/ui/UIManager.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(FarstScren)

void FarstScren::describe(engine::TypeBuilder<FarstScren>& t) {
    t.op("DisableAllScreens", &FarstScren::DisableAllScreens)
        .op("DisableAllScreens2", &FarstScren::DisableAllScreens2)
        .op("OpenMap", &FarstScren::OpenMap)
        .op("ADDDDDDD", &FarstScren::ADDDDDDD)
        .op("Ads", &FarstScren::Ads);
}

void FarstScren::Start() { world().prefs().SetInt(PrefKeys::kRedGreen, 0); }

void FarstScren::DisableAllScreens() {
    if (UIManager* ui = FindObjectOfType<UIManager>()) {
        ui->CloseMenu("FarstScren");
        ui->ShowMenu("HUD");
    }
    // This and the steps after it run even when no UIManager was found to switch the menus.
    world().prefs().SetInt(PrefKeys::kRedGreen, 1);
    Wallet::RefreshTotalLabel(world());
    Ads();
}

void FarstScren::DisableAllScreens2() {
    // Without a wave system there is no next scene to go to, and nothing else happens either.
    EnemyWaveSystem* waves = FindObjectOfType<EnemyWaveSystem>();
    if (!waves) return;
    waves->nextlevel();
    // By now nextlevel has been called; a missing CoinsManager skips only the total and the coin
    // burst.
    if (!FindObjectOfType<CoinsManager>()) return;
    Wallet::RefreshTotalLabel(world());
    if (coinseffectOnStart* burst = FindObjectOfType<coinseffectOnStart>()) burst->actul();
}

void FarstScren::OpenMap() { LevelFlow::OpenMap(world()); }

void FarstScren::ADDDDDDD() { CoinPacks::Buy(world(), kPack); }

// The qualifier is needed: a plain Ads here would name this method, not the free function.
void FarstScren::Ads() { game::Ads(*this); }

}  // namespace game
