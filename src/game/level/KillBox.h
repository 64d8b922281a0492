#pragma once
// A trigger volume of the level (a pit, the water below a bridge) that removes whatever falls
// into it. With RestartOnPlayerKill (or RestartOnEnemyKill) the player (or an enemy) falling in
// also restarts the level behind a short fade, with no screen and no coins taken.
//
// Beyond the plain rules: a player removed by a box that does not restart still ends the run
// ("GameOver" after the usual fade, or a reload in a scene without screens) instead of leaving
// the level without a player; the enemies stand down at once. An enemy removed before its
// death step leaves the enemy registry and its wave as a dead one would, without paying coins,
// so the wave can still be cleared.

#include "platform/core/World.h"

namespace game {

class KillBox : public engine::Component {
    FB_COMPONENT(KillBox, engine::Component)
public:
    bool RestartOnPlayerKill = false;
    bool RestartOnEnemyKill = false;

    void OnTriggerEnter(engine::Collider& other) override;
    engine::Routine RestartLevel();
    engine::Routine PlayerLost();

    static void describe(engine::TypeBuilder<KillBox>& t);

private:
    void removeEnemy(engine::GameObject& enemy);
    bool ending_ = false;  // a restart or the defeat screen is on its way
};

}  // namespace game
