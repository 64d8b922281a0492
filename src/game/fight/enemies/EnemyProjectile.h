#pragma once
// Something an enemy throws (a bottle): it flies along the street at `speed`, in an arc when its
// body has gravity, and delivers its attack to the player it meets (who may block it like any
// blow from the front), then shatters. Walls and the floor shatter it too; TimeToLive on the
// template clears a miss.

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

class EnemyProjectile : public engine::Component {
    FB_COMPONENT(EnemyProjectile, engine::Component)
public:
    float speed = 8.0f;
    float lift = 2.0f;  // upward speed at launch
    DamageObject attack;
    engine::PrefabRef shatterEffect;
    std::string shatterSFX = "glass_smash";
    bool spent = false;

    // Sends it towards world X direction `sign` (+1 or -1), from its thrower.
    void Launch(float sign, engine::GameObject* thrower);

    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<EnemyProjectile>& t);

private:
    void shatter();
};

}  // namespace game
