/*
 * Creates the player once, as the component awakes: a prefab held in GlobalGameSettings wins over
 * the scene's own default, and with neither set only a log line results.
 */
#include "game/level/PlayerSpawnPoint.h"

#include "game/level/GlobalGameSettings.h"
#include "platform/core/Log.h"

namespace game {

FB_REGISTER_COMPONENT(PlayerSpawnPoint)

void PlayerSpawnPoint::describe(engine::TypeBuilder<PlayerSpawnPoint>& t) {
    t.field("defaultPlayerPrefab", &PlayerSpawnPoint::defaultPlayerPrefab);
}

void PlayerSpawnPoint::Awake() {
    if (GlobalGameSettings::Player1Prefab)
        loadPlayer(GlobalGameSettings::Player1Prefab);
    else if (defaultPlayerPrefab)
        loadPlayer(defaultPlayerPrefab);
    else
        engine::Log("Please assign a default player prefab in the  playerSpawnPoint");
}

engine::GameObject* PlayerSpawnPoint::loadPlayer(const engine::PrefabRef& prefab) {
    engine::GameObject* player = Instantiate(prefab);
    // Only the position comes from the spawn point; its rotation is not applied.
    if (player) player->transform().SetPosition(transform().position());
    return player;
}

}  // namespace game
