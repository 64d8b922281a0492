#pragma once
// Food lying in the level: a living player who comes within pickUpRange gets RestoreHP hit
// points back (clamped to its MaxHp, so a full player simply uses it up) and the pickup goes.

#include <vector>

#include "platform/core/World.h"
#include "platform/data/Prefab.h"

namespace game {

class HealthPickup : public engine::Component {
    FB_COMPONENT(HealthPickup, engine::Component)
public:
    int RestoreHP = 1;
    std::string pickupSFX;
    engine::PrefabRef pickupEffect;
    float pickUpRange = 1.0f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<HealthPickup>& t);

private:
    std::vector<engine::Ref<engine::GameObject>> Players;
    bool used_ = false;
};

}  // namespace game
