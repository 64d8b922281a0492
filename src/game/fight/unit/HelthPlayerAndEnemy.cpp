/*
 * Sets two health sliders to full or to empty, with no link to any unit's real hit points. The
 * methods share no state beyond the two slider references, so they can be called in any order.
 */
#include "game/fight/unit/HelthPlayerAndEnemy.h"

namespace game {

FB_REGISTER_COMPONENT(HelthPlayerAndEnemy)

void HelthPlayerAndEnemy::describe(engine::TypeBuilder<HelthPlayerAndEnemy>& t) {
    t.field("HpSliderPlayer", &HelthPlayerAndEnemy::HpSliderPlayer)
        .field("HpSliderEnemy", &HelthPlayerAndEnemy::HpSliderEnemy)
        .op("Updatehelth", &HelthPlayerAndEnemy::Updatehelth)
        .op("PlayerUpdatehelthToZero", &HelthPlayerAndEnemy::PlayerUpdatehelthToZero)
        .op("EnemyUpdatehelthToZero", &HelthPlayerAndEnemy::EnemyUpdatehelthToZero);
}

void HelthPlayerAndEnemy::Updatehelth() {
    // Each slider is checked separately, so an object with only one assigned still updates that
    // one.
    if (HpSliderPlayer) HpSliderPlayer->SetValue(1);
    if (HpSliderEnemy) HpSliderEnemy->SetValue(1);
}

void HelthPlayerAndEnemy::PlayerUpdatehelthToZero() {
    if (HpSliderPlayer) HpSliderPlayer->SetValue(0);
}

void HelthPlayerAndEnemy::EnemyUpdatehelthToZero() {
    if (HpSliderEnemy) HpSliderEnemy->SetValue(0);
}

}  // namespace game
