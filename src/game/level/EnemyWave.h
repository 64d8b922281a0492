#pragma once
// One fight of a level: the enemies placed for it and the fence that holds the player in while
// it lasts. The list shrinks as its enemies die; the wave is complete when it is empty.

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/Reflect.h"
#include "platform/physics/BoxCollider.h"

namespace game {

struct EnemyWave {
    FB_RECORD(EnemyWave)
    std::string WaveName = "Wave";
    engine::Ref<engine::BoxCollider> AreaCollider;  // may be empty
    std::vector<engine::Ref<engine::GameObject>> EnemyList;

    bool waveComplete() const { return EnemyList.empty(); }
    // Removes g when listed; anything else is left as it is.
    void RemoveEnemyFromWave(engine::GameObject* g);
    // Drops the entries whose object no longer exists.
    void RemoveMissingEnemies();

    static void describe(engine::TypeBuilder<EnemyWave>& t);
};

}  // namespace game
