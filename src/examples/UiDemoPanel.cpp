/*
 * Carries out the actions of a demo user interface. Each operation changes its own piece of state,
 * such as the coin count, the time scale or the sky's rotation, and then updates the label or
 * object that shows it. Label and object references may be unset: the action still takes effect
 * and just that display is skipped.
 */
#include "examples/UiDemoPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/RenderSubsystem.h"

namespace engine::demo {

FB_REGISTER_COMPONENT(UiDemoPanel)

void UiDemoPanel::describe(TypeBuilder<UiDemoPanel>& t) {
    t.field("coinsLabel", &UiDemoPanel::coinsLabel)
        .field("statusLabel", &UiDemoPanel::statusLabel)
        .field("skyLabel", &UiDemoPanel::skyLabel)
        .field("pausedBadge", &UiDemoPanel::pausedBadge)
        .field("list", &UiDemoPanel::list)
        .field("coins", &UiDemoPanel::coins)
        .op("AddCoins", &UiDemoPanel::AddCoins)
        .op("ResetCoins", &UiDemoPanel::ResetCoins)
        .op("Select", &UiDemoPanel::Select)
        .op("TogglePause", &UiDemoPanel::TogglePause)
        .op("ShowList", &UiDemoPanel::ShowList)
        .op("TurnSky", &UiDemoPanel::TurnSky);
}

void UiDemoPanel::Start() {
    if (GameObject* badge = pausedBadge.get()) badge->SetActive(false);
    Refresh();
}

void UiDemoPanel::Refresh() {
    if (Text* label = coinsLabel.get()) label->text = std::to_string(coins);
}

void UiDemoPanel::AddCoins(int amount) {
    // Amounts come from buttons and scripts: the counter stops at the ends of its range.
    long long sum = static_cast<long long>(coins) + amount;
    // With 2147483640 coins, adding 100 makes 2147483740 in 64 bits, which is stored as
    // 2147483647.
    coins = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    Refresh();
}

void UiDemoPanel::ResetCoins() {
    coins = 0;
    Refresh();
}

void UiDemoPanel::Select(std::string item) {
    if (Text* label = statusLabel.get()) label->text = "Selected: " + item;
}

void UiDemoPanel::TogglePause() {
    // This is the state being entered: a running game gives true, so the scale becomes 0 and the
    // badge shows. Resuming sets the scale to 1, whatever it was before the pause.
    bool paused = time().timeScale != 0;
    time().timeScale = paused ? 0.0f : 1.0f;
    if (GameObject* badge = pausedBadge.get()) badge->SetActive(paused);
}

void UiDemoPanel::ShowList(bool on) {
    if (GameObject* l = list.get()) l->SetActive(on);
}

void UiDemoPanel::TurnSky(float degrees) {
    if (RenderSubsystem* render = world().GetSubsystem<RenderSubsystem>())
        if (MaterialPtr sky = render->skybox()) sky->SetFloat("_Rotation", degrees);
    // Only the label is rounded, the sky gets the exact angle: 89.6 reads as 90. The label changes
    // even when there is no sky to turn.
    if (Text* label = skyLabel.get())
        label->text = "Sky " + std::to_string(static_cast<int>(std::lround(degrees))) + " deg";
}

}  // namespace engine::demo
