#pragma once
// The character models of the selection stand, of which one is shown: at start the remembered
// character (see Roster.h), after ChangeCaracters the one chosen. Choosing an owned character
// also remembers it (and moves the shop's equipped mark); a character not yet bought is shown
// as a preview only. Indexes outside the list are ignored.

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace game {

class CaracterSelection : public engine::Component {
    FB_COMPONENT(CaracterSelection, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> Caracters;
    std::vector<std::string> names;  // one per model

    void ChangeCaracters(int NewCharacter);
    // The arrows of the stand: the next or previous model, wrapping around.
    void NextCaracter();
    void PreviousCaracter();
    // Shows the model without remembering it (the shop's equip button has already done that).
    void ShowCaracter(int index);

    int selectedCaracter() const { return SelectedCaracter; }

    // The shown character's name, and whether it is equipped, owned or for sale at which price.
    std::string shownName() const;
    std::string shownStatus() const;

    void Start() override;

    static void describe(engine::TypeBuilder<CaracterSelection>& t);

private:
    int SelectedCaracter = 0;
};

}  // namespace game
