#include "platform/app/Automation.h"
#include "platform/core/World.h"
#include "platform/ui/UiSubsystem.h"

// Automation asks the UI where a button is and what it shows through these hooks; the runner's
// module builds on the UI, not the other way, so they are set up here, once, at start-up.

namespace engine {

namespace {
void InstallUiAutomationHooks() {
    // Worlds come and go (tests make many); the hooks find the UI of the world they are given.
    AutomationHooks::uiCentre = [](World& w, GameObject& go, Vector2& out) {
        UiSubsystem* ui = w.GetSubsystem<UiSubsystem>();
        return ui && ui->ElementCentre(go, out);
    };
    AutomationHooks::uiScale = [](World& w, GameObject& go, float& out) {
        UiSubsystem* ui = w.GetSubsystem<UiSubsystem>();
        return ui && ui->ElementScale(go, out);
    };
    AutomationHooks::visibleTexts = [](World& w) {
        UiSubsystem* ui = w.GetSubsystem<UiSubsystem>();
        return ui ? ui->VisibleTexts() : std::vector<std::string>{};
    };
}

[[maybe_unused]] const bool installed = (InstallUiAutomationHooks(), true);
}  // namespace

}  // namespace engine
