#pragma once
// A pair of health sliders, filled and emptied by UI buttons and animation events.

#include "platform/core/World.h"
#include "platform/ui/Slider.h"

namespace game {

class HelthPlayerAndEnemy : public engine::Component {
    FB_COMPONENT(HelthPlayerAndEnemy, engine::Component)
public:
    engine::Ref<engine::Slider> HpSliderPlayer;
    engine::Ref<engine::Slider> HpSliderEnemy;

    // Both sliders full.
    void Updatehelth();
    void PlayerUpdatehelthToZero();
    void EnemyUpdatehelthToZero();

    static void describe(engine::TypeBuilder<HelthPlayerAndEnemy>& t);
};

}  // namespace game
