/*
 * Keeps one model of a list visible and lets the player step through it. Both arrows go through
 * ChangeCaracters, which shows the model first and then asks Roster to equip it; the shop is told
 * only if that succeeds. SelectedCaracter is the model on show, which can differ from the equipped
 * one in the store, and Update rebuilds both labels from the two every frame.
 */
#include "economy/CaracterSelection.h"

#include "economy/Roster.h"
#include "economy/Shop.h"
#include "frame/GlobalAudioPlayer.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(CaracterSelection)

void CaracterSelection::describe(engine::TypeBuilder<CaracterSelection>& t) {
    t.field("Caracters", &CaracterSelection::Caracters)
        .field("SelectedCaracter", &CaracterSelection::SelectedCaracter)
        .field("names", &CaracterSelection::names)
        .field("nameLabel", &CaracterSelection::nameLabel)
        .field("statusLabel", &CaracterSelection::statusLabel)
        .op("ChangeCaracters", &CaracterSelection::ChangeCaracters)
        .op("NextCaracter", &CaracterSelection::NextCaracter)
        .op("PreviousCaracter", &CaracterSelection::PreviousCaracter);
}

void CaracterSelection::Start() {
    for (const auto& model : Caracters)
        if (engine::GameObject* go = model.get()) go->SetActive(false);
    const int stored = Roster::Equipped(world().prefs());
    // A stored index past the end, such as 5 with 4 models, shows model 0 but leaves the store as
    // it is.
    SelectedCaracter = stored < static_cast<int>(Caracters.size()) ? stored : 0;
    if (!Caracters.empty())
        if (engine::GameObject* go = Caracters[SelectedCaracter].get()) go->SetActive(true);
}

void CaracterSelection::ShowCaracter(int index) {
    const int count = static_cast<int>(Caracters.size());
    if (index < 0 || index >= count) return;
    engine::GameObject* next = Caracters[index].get();
    engine::GameObject* shown = SelectedCaracter < count ? Caracters[SelectedCaracter].get() : nullptr;
    // The incoming model takes the position of the one it replaces; its rotation is left alone.
    if (next && shown && next != shown) next->transform().SetPosition(shown->transform().position());
    // Hiding comes before showing because both can be the same object when the index is unchanged;
    // the other order would leave it hidden.
    if (shown) shown->SetActive(false);
    if (next) next->SetActive(true);
    SelectedCaracter = index;
}

void CaracterSelection::ChangeCaracters(int NewCharacter) {
    if (NewCharacter < 0 || NewCharacter >= static_cast<int>(Caracters.size())) return;
    ShowCaracter(NewCharacter);
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    // A refused equip leaves the model on show as a preview, with the click already played.
    if (!Roster::Equip(world().prefs(), NewCharacter)) return;
    if (Shop* shop = FindObjectOfType<Shop>(true)) shop->ChangeYes(NewCharacter);
}

void CaracterSelection::NextCaracter() {
    const int count = static_cast<int>(Caracters.size());
    if (count > 0) ChangeCaracters((SelectedCaracter + 1) % count);
}

void CaracterSelection::PreviousCaracter() {
    const int count = static_cast<int>(Caracters.size());
    // Adding count first keeps the value from going negative: from 0 with 4 models, (0 + 4 - 1) %
    // 4 is 3, while -1 % 4 would stay -1 and be ignored.
    if (count > 0) ChangeCaracters((SelectedCaracter + count - 1) % count);
}

void CaracterSelection::Update() {
    if (engine::Text* label = nameLabel.get())
        label->text = SelectedCaracter < static_cast<int>(names.size()) ? names[SelectedCaracter] : "";
    if (engine::Text* label = statusLabel.get()) {
        const engine::Prefs& prefs = world().prefs();
        if (Roster::Equipped(prefs) == SelectedCaracter)
            label->text = "EQUIPPED";
        else if (Roster::IsOwned(prefs, SelectedCaracter))
            label->text = "OWNED";
        else
            label->text = "LOCKED - " + std::to_string(Roster::PriceOfSlot(Roster::SlotOfLook(SelectedCaracter))) +
                          " COINS IN THE SHOP";
    }
}

}  // namespace game
