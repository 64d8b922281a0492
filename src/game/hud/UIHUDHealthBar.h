#pragma once
// A HUD health bar that follows the class-wide health-change event while enabled. The player's
// bar (isPlayer) shows the unit tagged "Player" and, at start, its portrait and name; the enemy
// bar shows whichever unit tagged "Enemy" reported last, with its name, and hides itself 2 s
// after reporting an enemy at exactly 0 (a hide already scheduled still happens when another
// enemy is shown meanwhile).

#include <cstdint>

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class UIHUDHealthBar : public engine::Component {
    FB_COMPONENT(UIHUDHealthBar, engine::Component)
public:
    engine::Ref<engine::Text> nameField;
    engine::Ref<engine::Image> playerPortrait;
    engine::Ref<engine::Slider> HpSlider;  // 0..1
    bool isPlayer = false;

    void UpdateHealth(float percentage, engine::GameObject* go);
    // Hides the slider and clears the name.
    void HideOnDestroy();
    // The portrait and name of the player's HealthSystem, when a portrait image is set.
    void SetPlayerPortraitAndName();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static void describe(engine::TypeBuilder<UIHUDHealthBar>& t);

private:
    uint64_t healthToken_ = 0;
};

}  // namespace game
