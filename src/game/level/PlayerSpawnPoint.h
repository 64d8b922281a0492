#pragma once
// Places the player character where it stands when the scene starts: the character chosen in a
// character-selection screen, else the scene's default.

#include "platform/core/World.h"
#include "platform/data/Prefab.h"

namespace game {

class PlayerSpawnPoint : public engine::Component {
    FB_COMPONENT(PlayerSpawnPoint, engine::Component)
public:
    engine::PrefabRef defaultPlayerPrefab;

    // A copy of the template moved to this spawn point's world position.
    engine::GameObject* loadPlayer(const engine::PrefabRef& prefab);

    void Awake() override;

    static void describe(engine::TypeBuilder<PlayerSpawnPoint>& t);
};

}  // namespace game
