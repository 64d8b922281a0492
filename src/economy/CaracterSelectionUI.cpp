/*
 * Forwards button operations to other components of the scene and keeps no state of its own.
 * Changer and farst find their target by type and do nothing when there is none.
 */
#include "economy/CaracterSelectionUI.h"

#include "economy/CaracterSelection.h"
#include "economy/SceneCall.h"
#include "frame/LevelInit.h"

namespace game {

FB_REGISTER_COMPONENT(CaracterSelectionUI)

void CaracterSelectionUI::describe(engine::TypeBuilder<CaracterSelectionUI>& t) {
    t.op("Changer", &CaracterSelectionUI::Changer)
        .op("effect", &CaracterSelectionUI::effect)
        .op("farst", &CaracterSelectionUI::farst)
        .op("nextlvl", &CaracterSelectionUI::nextlvl);
}

void CaracterSelectionUI::Changer(int x) {
    if (CaracterSelection* stand = FindObjectOfType<CaracterSelection>()) stand->ChangeCaracters(x);
}

// The target and its operation are given as strings, so renaming either one must be repeated here;
// the compiler does not catch a mismatch.
void CaracterSelectionUI::effect() { CallInScene(world(), "PlayerCombat", "effect"); }

void CaracterSelectionUI::farst() {
    if (LevelInit* init = FindObjectOfType<LevelInit>()) init->changer();
}

void CaracterSelectionUI::nextlvl() { CallInScene(world(), "EnemyWaveSystem", "nextlevel"); }

}  // namespace game
