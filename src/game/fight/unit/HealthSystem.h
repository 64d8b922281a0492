#pragma once
// Hit points of a fighting unit, on its root object. Damage and healing go through it; every
// change (and one report at start) is broadcast on the class-wide onHealthChange event with the
// unit's share of its full health, and reaching 0 sends the message "Death" to every component
// of the unit's object. A further damaging call at 0 sends "Death" again, so receivers guard
// themselves with their own dead flag.
//
// CurrentHp stays within 0..MaxHp after every operation. The event is raised only when it has
// subscribers.

#include <string>

#include "game/fight/unit/PortraitSprite.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game {

class HealthSystem : public engine::Component {
    FB_COMPONENT(HealthSystem, engine::Component)
public:
    int MaxHp = 20;
    int CurrentHp = 20;
    bool invulnerable = false;  // damage is ignored, the update is still sent
    PortraitSprite HUDPortrait;
    std::string PlayerName;

    // (percentage, unit object): percentage = (1 / MaxHp) x CurrentHp, 0 for a unit whose MaxHp
    // is not positive.
    static engine::Event<float, engine::GameObject*> onHealthChange;

    void SubstractHealth(int damage);
    void AddHealth(int amount);
    void SendHealthUpdateEvent();
    float Percentage() const;

    void Start() override;

    static void describe(engine::TypeBuilder<HealthSystem>& t);

private:
    bool isDead() const { return CurrentHp == 0; }
    // CurrentHp + delta within 0..MaxHp, without overflowing on extreme values.
    void changeBy(long long delta);
};

}  // namespace game
