#pragma once
// The buttons of the character selection screen. Each finds its target in the running scene
// when pressed; a scene without that target gets nothing (a scene without a wave system has no
// next level to go to).

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class CaracterSelectionUI : public engine::Component {
    FB_COMPONENT(CaracterSelectionUI, engine::Component)
public:
    // Optional: labels kept showing the stand's character name and status.
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> statusLabel;

    // Shows character x on the selection stand.
    void Changer(int x);
    // The player's effect (a burst of particles at the player).
    void effect();
    // Makes the level bootstrap's start screen the first screen.
    void farst();
    // The wave system's next level.
    void nextlvl();
    // The stand's arrows: the next or previous character, wrapping around.
    void NextCaracter();
    void PreviousCaracter();

    void Update() override;

    static void describe(engine::TypeBuilder<CaracterSelectionUI>& t);
};

}  // namespace game
