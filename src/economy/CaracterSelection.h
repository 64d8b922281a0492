#pragma once
// The character models of the selection stand, of which one is shown: at start the remembered
// character (see Roster.h), after ChangeCaracters the one chosen. Choosing an owned character
// also remembers it (and moves the shop's equipped mark); a character not yet bought is shown
// as a preview only. Indexes outside the list are ignored.
//
// The optional labels show the shown character's name and whether it is owned, equipped or for
// sale at which price.

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class CaracterSelection : public engine::Component {
    FB_COMPONENT(CaracterSelection, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> Caracters;
    std::vector<std::string> names;  // one per model
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> statusLabel;

    void ChangeCaracters(int NewCharacter);
    // The arrows of the stand: the next or previous model, wrapping around.
    void NextCaracter();
    void PreviousCaracter();
    // Shows the model without remembering it (the shop's equip button has already done that).
    void ShowCaracter(int index);

    int selectedCaracter() const { return SelectedCaracter; }

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<CaracterSelection>& t);

private:
    int SelectedCaracter = 0;
};

}  // namespace game
