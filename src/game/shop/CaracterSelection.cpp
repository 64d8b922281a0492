/*
 * Shows one character model at a time and ties the choice to the stored roster. Start hides the
 * models and shows the equipped one; the next and previous steps wrap around the list and go
 * through ChangeCaracters, which shows the model first and then tries to equip it. The model on
 * show can therefore differ from the equipped one, which is why the status text compares the two.
 */
#include "game/shop/CaracterSelection.h"

#include "game/shop/Roster.h"
#include "game/shop/Shop.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(CaracterSelection)

void CaracterSelection::describe(engine::TypeBuilder<CaracterSelection>& t) {
    t.field("Caracters", &CaracterSelection::Caracters)
        .field("SelectedCaracter", &CaracterSelection::SelectedCaracter)
        .field("names", &CaracterSelection::names)
        .op("ChangeCaracters", &CaracterSelection::ChangeCaracters)
        .op("NextCaracter", &CaracterSelection::NextCaracter)
        .op("PreviousCaracter", &CaracterSelection::PreviousCaracter);
}

void CaracterSelection::Start() {
    for (const auto& model : Caracters)
        if (engine::GameObject* go = model.get()) go->SetActive(false);
    const int stored = Roster::Equipped(world().prefs());
    // A stored look beyond the end of the model list falls back to the first model.
    SelectedCaracter = stored < static_cast<int>(Caracters.size()) ? stored : 0;
    if (!Caracters.empty())
        if (engine::GameObject* go = Caracters[SelectedCaracter].get()) go->SetActive(true);
}

void CaracterSelection::ShowCaracter(int index) {
    const int count = static_cast<int>(Caracters.size());
    if (index < 0 || index >= count) return;
    engine::GameObject* next = Caracters[index].get();
    engine::GameObject* shown = SelectedCaracter < count ? Caracters[SelectedCaracter].get() : nullptr;
    // The new model takes over the place of the one it replaces.
    if (next && shown && next != shown) next->transform().SetPosition(shown->transform().position());
    // Hiding comes before showing, so choosing the model already on show leaves it visible.
    if (shown) shown->SetActive(false);
    if (next) next->SetActive(true);
    SelectedCaracter = index;
}

void CaracterSelection::ChangeCaracters(int NewCharacter) {
    if (NewCharacter < 0 || NewCharacter >= static_cast<int>(Caracters.size())) return;
    ShowCaracter(NewCharacter);
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    // When Equip returns false the model stays on show, but the shop is not told of a change.
    if (!Roster::Equip(world().prefs(), NewCharacter)) return;
    if (Shop* shop = FindObjectOfType<Shop>(true)) shop->ChangeYes(NewCharacter);
}

void CaracterSelection::NextCaracter() {
    const int count = static_cast<int>(Caracters.size());
    if (count > 0) ChangeCaracters((SelectedCaracter + 1) % count);
}

void CaracterSelection::PreviousCaracter() {
    const int count = static_cast<int>(Caracters.size());
    // Adding count keeps the remainder from going negative: with 4 models, stepping back from 0
    // gives (0 + 4 - 1) % 4 = 3.
    if (count > 0) ChangeCaracters((SelectedCaracter + count - 1) % count);
}

std::string CaracterSelection::shownName() const {
    return SelectedCaracter < static_cast<int>(names.size()) ? names[SelectedCaracter] : "";
}

std::string CaracterSelection::shownStatus() const {
    const engine::Prefs& prefs = world().prefs();
    if (Roster::Equipped(prefs) == SelectedCaracter) return "EQUIPPED";
    if (Roster::IsOwned(prefs, SelectedCaracter)) return "OWNED";
    const int price = Roster::PriceOfSlot(Roster::SlotOfLook(SelectedCaracter));
    return "IN THE SHOP FOR " + std::to_string(price);
}

}  // namespace game
