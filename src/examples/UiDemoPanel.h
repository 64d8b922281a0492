#pragma once
// The operations the demo UI's buttons, toggle, slider and list call by name (see the DemoUI
// template): a coin counter, a status line, pausing, showing the list and turning the sky.

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace engine::demo {

class UiDemoPanel : public Component {
    FB_COMPONENT(UiDemoPanel, Component)
public:
    Ref<Text> coinsLabel;
    Ref<Text> statusLabel;
    Ref<Text> skyLabel;
    Ref<GameObject> pausedBadge;
    Ref<GameObject> list;
    int coins = 0;

    void AddCoins(int amount);
    void ResetCoins();
    void Select(std::string item);
    void TogglePause();
    void ShowList(bool on);
    // Turns the scene's sky to `degrees` about the vertical axis.
    void TurnSky(float degrees);

    void Start() override;
    static void describe(TypeBuilder<UiDemoPanel>& t);

private:
    void Refresh();
};

}  // namespace engine::demo
