#pragma once
// Menus worked by the d-pad, the arrow keys and a controller's stick: a visible focus (a gold
// frame round one button, toggle or slider) moves to the nearest element in the direction
// pressed; A, Start, Return or Space works it as a tap would, and left and right move a
// focused slider. The focus appears at the first move (at once while a controller is in use)
// and goes at the next touch of the screen.
//
// Only what a finger could reach counts: active, interactable elements not covered by another
// screen. While a round is played (the HUD and its touch controls shown, no panel over them),
// the same keys steer the fighter and the focus keeps out of the way. While it shows, the keys of PLAY rest
// (DesktopControls::menuKeysTaken), so one press does one thing.

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace game {

class MenuFocus : public engine::Component {
    FB_COMPONENT(MenuFocus, engine::Component)
public:
    engine::Ref<engine::RectTransform> ring;
    engine::Ref<engine::GameObject> touchControls;
    engine::Ref<engine::GameObject> hud;  // with the touch controls: a round is being played
    float margin = 8;           // canvas units round the focused element
    float sliderStep = 0.1f;    // share of a slider's range per press

    engine::Selectable* focused() const { return focus_.get(); }
    bool shown() const { return shown_; }
    // The elements the focus may go to now.
    std::vector<engine::Selectable*> Candidates() const;
    // Moves the focus one step that way ((1, 0) right, (0, 1) up); shows it first.
    void Move(engine::Vector2 direction);
    // Works the focused element.
    void Activate();
    void Hide();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<MenuFocus>& t);

private:
    bool inMenus() const;
    engine::Vector2 centreOf(const engine::Selectable& s) const;
    void show();
    engine::Vector2 stickDirection();

    engine::Ref<engine::Selectable> focus_;
    bool shown_ = false;
    engine::Vector2 lastStick_;
};

}  // namespace game
