#include "economy/FarstScren.h"

#include "enemies/EnemyWaveSystem.h"
#include "frame/PrefKeys.h"
#include "frame/UIManager.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(FarstScren)

void FarstScren::describe(engine::TypeBuilder<FarstScren>& t) {
    t.op("DisableAllScreens", &FarstScren::DisableAllScreens).op("DisableAllScreens2", &FarstScren::DisableAllScreens2);
}

void FarstScren::Start() { world().prefs().SetInt(PrefKeys::kRedGreen, 0); }

void FarstScren::DisableAllScreens() {
    if (auto* ui = FindObjectOfType<UIManager>()) {
        ui->CloseMenu("FarstScren");
        ui->ShowMenu("HUD");
    }
    world().prefs().SetInt(PrefKeys::kRedGreen, 1);
}

void FarstScren::DisableAllScreens2() {
    if (auto* waves = FindObjectOfType<EnemyWaveSystem>()) waves->nextlevel();
}

}  // namespace game
