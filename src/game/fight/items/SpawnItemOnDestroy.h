#pragma once
// Drops an item when its unit dies (the health component's "Death" message): the item appears
// SpawnOffset above the unit and is thrown straight up at spawnUpForce. A unit drops once,
// however many blows land on it after its hit points ran out.

#include "platform/core/World.h"
#include "platform/data/Prefab.h"

namespace game {

class SpawnItemOnDestroy : public engine::Component {
    FB_COMPONENT(SpawnItemOnDestroy, engine::Component)
public:
    engine::PrefabRef itemToSpawn;
    engine::Vector3 SpawnOffset{0, 1.5f, 0};
    float spawnUpForce = 5.0f;

    void Death();
    engine::Routine SpawnItem();

    static void describe(engine::TypeBuilder<SpawnItemOnDestroy>& t);

private:
    bool dropped_ = false;
};

}  // namespace game
