/*
 * Keeps the red-light HUD in step with the round. Start hides the unwanted pieces and gathers the
 * contestants and the clock; Update then turns the pause keys into a click on the pause button,
 * reveals `round` once the clock has begun, and refreshes the count and badges when the number of
 * rivals left changes.
 */
#include "game/redlight/RedLightHud.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalKeys.h"
#include "platform/ui/ScreenReserve.h"
#include "game/redlight/PlayerMove.h"
#include "game/redlight/Timer.h"

namespace game {

FB_REGISTER_COMPONENT(RedLightHud)

void RedLightHud::describe(engine::TypeBuilder<RedLightHud>& t) {
    t.field("hide", &RedLightHud::hide)
        .field("pauseButton", &RedLightHud::pauseButton)
        .field("round", &RedLightHud::round)
        .field("rivalsLeft", &RedLightHud::rivalsLeft)
        .field("badges", &RedLightHud::badges)
        .field("shotTint", &RedLightHud::shotTint);
}

int RedLightHud::left() const {
    int n = 0;
    // Contestants at the finish still count; those eliminated and empty references do not.
    for (const engine::Ref<Contestant>& c : field_)
        if (c && !c->eliminated()) ++n;
    return n;
}

void RedLightHud::putAway() {
    for (const std::string& path : hide) {
        if (engine::GameObject* o = world().Find(path, true))
            o->SetActive(false);
        else
            engine::Log("RedLightHud: no HUD piece '" + path + "' to put away");
    }
}

void RedLightHud::pauseByKeys() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (pauseButton.empty() || !input || engine::ModalKeys::FrameConsumed(world())) return;
    if (!input->GetKeyDown(engine::KeyCode::Escape) && !input->GetKeyDown(engine::KeyCode::JoystickBack)) return;
    // Not over a panel or an ad (they take these keys themselves), nor when already paused.
    if (engine::ScreenReserve::Covered(world()) || world().time.timeScale == 0) return;
    engine::GameObject* o = world().Find(pauseButton);
    auto* button = o && o->activeInHierarchy() ? o->GetComponent<engine::Button>() : nullptr;
    // The keys do no more than the button could: hidden, missing or not interactable, it leaves
    // the press unconsumed.
    if (!button || !button->interactable) return;
    engine::ModalKeys::ConsumeFrame(world());  // the pause panel that opens now does not take it too
    button->Click();
}

void RedLightHud::Start() {
    putAway();
    field_.clear();
    // Gathered once, so a contestant created later is neither counted nor given a badge.
    for (Contestant* c : FindObjectsOfType<Contestant>()) field_.emplace_back(c);
    clock_ = FindObjectOfType<Timer>();
    if (engine::GameObject* r = round.get()) r->SetActive(!clock_ || clock_->begun());
}

void RedLightHud::Update() {
    pauseByKeys();
    // Without a clock the round counts as begun. Nothing here hides `round` again after that.
    if (engine::GameObject* r = round.get(); r && !r->activeSelf() && (!clock_ || clock_->begun())) r->SetActive(true);
    const int n = left();
    // The key check and the reveal above must stay ahead of this return, which is taken in every
    // frame without a change in the count.
    if (n == shownLeft_) return;
    shownLeft_ = n;
    if (engine::Text* label = rivalsLeft.get()) label->text = std::to_string(n);
    for (const engine::Ref<Contestant>& c : field_) {
        // Contestant 3 owns badge 2. An empty reference gives -1, and the range test then skips it
        // before c is dereferenced; a number beyond the badge list is skipped too.
        const int i = c ? c->number() - 1 : -1;
        if (i < 0 || i >= static_cast<int>(badges.size()) || !c->eliminated()) continue;
        if (engine::Image* badge = badges[i].get()) badge->color = shotTint;
    }
}

}  // namespace game
