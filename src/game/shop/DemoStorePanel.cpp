/*
 * Mirrors the store's waiting purchase into a panel by asking the store again on each update, so
 * no copy of the purchase can go stale. The buttons answer through finish, which addresses the
 * purchase by its id and then updates the panel at once.
 */
#include "game/shop/DemoStorePanel.h"

#include "game/base/GlobalAudioPlayer.h"
#include "platform/services/Services.h"

namespace game {

FB_REGISTER_COMPONENT(DemoStorePanel)

void DemoStorePanel::describe(engine::TypeBuilder<DemoStorePanel>& t) {
    t.field("panel", &DemoStorePanel::panel)
        .field("title", &DemoStorePanel::title)
        .field("price", &DemoStorePanel::price)
        .field("notice", &DemoStorePanel::notice)
        .op("Confirm", &DemoStorePanel::Confirm)
        .op("Cancel", &DemoStorePanel::Cancel);
}

// Sets the panel's visibility at creation, so the state saved in the scene does not show first.
void DemoStorePanel::Awake() { Update(); }

void DemoStorePanel::Update() {
    engine::Purchases& store = engine::Services::Of(world()).purchases();
    const auto& waiting = store.waiting();
    // The backend is asked only while something is waiting.
    const bool show = waiting && store.backend().wantsGamePanel();
    engine::GameObject* p = panel.get();
    if (!p) return;
    if (p->activeSelf() != show) p->SetActive(show);
    if (!show) return;
    if (engine::Text* t = title.get()) t->text = waiting->title;
    if (engine::Text* t = price.get()) t->text = waiting->price;
    if (engine::Text* t = notice.get()) t->text = kNotice;
}

void DemoStorePanel::finish(bool ok) {
    engine::Purchases& store = engine::Services::Of(world()).purchases();
    // With nothing waiting, a press just plays the click and updates the panel.
    if (const auto& waiting = store.waiting()) store.Finish(waiting->id, ok, ok ? "" : "cancelled");
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    Update();
}

void DemoStorePanel::Confirm() { finish(true); }
void DemoStorePanel::Cancel() { finish(false); }

}  // namespace game
