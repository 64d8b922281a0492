/*
 * Carries out the first screen's buttons by calling the menus, wave system, wallet and ads. Start
 * sets kRedGreen to 0 and DisableAllScreens sets it to 1, so the key changes when play begins.
 */
#include "economy/FarstScren.h"

#include "ads/AdsDuration.h"
#include "economy/CoinBursts.h"
#include "economy/CoinPacks.h"
#include "economy/CoinsManager.h"
#include "economy/Wallet.h"
#include "enemies/EnemyWaveSystem.h"
#include "frame/LevelFlow.h"
#include "frame/PrefKeys.h"
#include "frame/UIManager.h"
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
    // Without a UIManager only the menu swap is skipped; the key, the label refresh and the ad
    // step still run.
    if (UIManager* ui = FindObjectOfType<UIManager>()) {
        ui->CloseMenu("FarstScren");
        ui->ShowMenu("HUD");
    }
    world().prefs().SetInt(PrefKeys::kRedGreen, 1);
    Wallet::RefreshTotalLabel(world());
    Ads();
}

void FarstScren::DisableAllScreens2() {
    // Without a wave system there is no next scene to go to, and nothing else happens either.
    EnemyWaveSystem* waves = FindObjectOfType<EnemyWaveSystem>();
    if (!waves) return;
    waves->nextlevel();
    // The next level has already been requested here; a scene without a CoinsManager skips just
    // the label refresh and the coin burst.
    if (!FindObjectOfType<CoinsManager>()) return;
    Wallet::RefreshTotalLabel(world());
    if (coinseffectOnStart* burst = FindObjectOfType<coinseffectOnStart>()) burst->actul();
}

void FarstScren::OpenMap() { LevelFlow::OpenMap(world()); }

void FarstScren::ADDDDDDD() { CoinPacks::Buy(world(), kPack); }

// The qualifier is needed: inside the class a plain Ads finds this member, which takes no argument
// and hides the free function.
void FarstScren::Ads() { game::Ads(*this); }

}  // namespace game
