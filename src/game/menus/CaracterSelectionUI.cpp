/*
 * Passes button presses of the selection screen to whichever object in the running scene does the
 * work, and copies the stand's name and status into two labels each frame. Targets are searched
 * for on each call and not kept, so a stand that appears or goes is noticed at the next press or
 * frame. Only nextlvl logs when its target is absent; the other buttons then do nothing.
 */
#include "game/menus/CaracterSelectionUI.h"

#include "game/shop/CaracterSelection.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/level/EnemyWaveSystem.h"
#include "platform/core/Log.h"
#include "game/level/LevelInit.h"

namespace game {

FB_REGISTER_COMPONENT(CaracterSelectionUI)

void CaracterSelectionUI::describe(engine::TypeBuilder<CaracterSelectionUI>& t) {
    t.op("Changer", &CaracterSelectionUI::Changer)
        .op("effect", &CaracterSelectionUI::effect)
        .op("farst", &CaracterSelectionUI::farst)
        .op("nextlvl", &CaracterSelectionUI::nextlvl)
        .op("NextCaracter", &CaracterSelectionUI::NextCaracter)
        .op("PreviousCaracter", &CaracterSelectionUI::PreviousCaracter)
        .field("nameLabel", &CaracterSelectionUI::nameLabel)
        .field("statusLabel", &CaracterSelectionUI::statusLabel);
}

void CaracterSelectionUI::Changer(int x) {
    if (CaracterSelection* stand = FindObjectOfType<CaracterSelection>()) stand->ChangeCaracters(x);
}

void CaracterSelectionUI::effect() {
    if (PlayerCombat* player = FindObjectOfType<PlayerCombat>()) player->effect();
}

void CaracterSelectionUI::farst() {
    if (LevelInit* init = FindObjectOfType<LevelInit>()) init->changer();
}

void CaracterSelectionUI::nextlvl() {
    if (EnemyWaveSystem* waves = FindObjectOfType<EnemyWaveSystem>())
        waves->nextlevel();
    else
        engine::Log("CaracterSelectionUI: no EnemyWaveSystem in this scene; NEXT LEVEL does nothing here");
}

void CaracterSelectionUI::NextCaracter() {
    if (CaracterSelection* stand = FindObjectOfType<CaracterSelection>()) stand->NextCaracter();
}

void CaracterSelectionUI::PreviousCaracter() {
    if (CaracterSelection* stand = FindObjectOfType<CaracterSelection>()) stand->PreviousCaracter();
}

// One lookup serves both labels, so name and status come from the same stand within a frame.
void CaracterSelectionUI::Update() {
    CaracterSelection* stand = FindObjectOfType<CaracterSelection>();
    // Without a stand the labels are emptied, so an earlier stand's text does not linger.
    if (engine::Text* label = nameLabel.get()) label->text = stand ? stand->shownName() : "";
    if (engine::Text* label = statusLabel.get()) label->text = stand ? stand->shownStatus() : "";
}

}  // namespace game
