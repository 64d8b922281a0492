#include "game/ui/BackAction.h"

#include "game/input/KeyBindings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalKeys.h"
#include "platform/ui/ScreenReserve.h"

namespace game {

FB_REGISTER_RECORD(BackStep)
FB_REGISTER_COMPONENT(BackAction)

void BackStep::describe(engine::TypeBuilder<BackStep>& t) {
    t.field("panel", &BackStep::panel).field("button", &BackStep::button);
}

void BackAction::describe(engine::TypeBuilder<BackAction>& t) {
    // After the panels' own keys (ModalKeys, order 0): a panel that answered Escape has had it.
    t.field("steps", &BackAction::steps).op("Back", &BackAction::Back).order(10);
}

engine::GameObject* BackAction::under(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return world().Find(path.substr(1));
    engine::Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

bool BackAction::GoBack() {
    for (const BackStep& step : steps) {
        engine::GameObject* panel = under(step.panel);
        if (!panel || !panel->activeInHierarchy()) continue;
        engine::GameObject* button = under(step.button);
        auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
        if (!b) {
            engine::Log("no back button at " + step.button);
            continue;
        }
        // A level that puts the button away (no END in the red-light round) goes on to the
        // next step of the same panel.
        if (!b->IsInteractable()) continue;
        engine::ModalKeys::ConsumeFrame(world());
        b->Click();
        return true;
    }
    return false;
}

void BackAction::Update() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input || KeyBindings::CapturingKeys(world())) return;
    if (engine::ModalKeys::FrameConsumed(world()) || engine::ScreenReserve::Covered(world())) return;
    if (input->GetKeyDown(engine::KeyCode::Escape) || input->GetKeyDown(engine::KeyCode::JoystickBack)) GoBack();
}

}  // namespace game
