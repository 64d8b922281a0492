#pragma once
// What a fight's leader announces, on the fighters' common floor so that the camera and the HUD
// (which may not reach the enemies' code) can answer it: its entrance, with how long the fight
// holds for it, and its change of pattern. Raised by EnemyLeader.

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game {

struct LeaderEvents {
    LeaderEvents() = delete;
    // (the leader's object, seconds the entrance lasts)
    static engine::Event<engine::GameObject*, float> onEntrance;
    static engine::Event<engine::GameObject*> onPhaseChange;
};

}  // namespace game
