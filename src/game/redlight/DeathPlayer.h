#pragma once
// An object that vanishes when the player runs into it.

#include "platform/core/World.h"

namespace game {

class DeathPlayer : public engine::Component {
    FB_COMPONENT(DeathPlayer, engine::Component)
public:
    bool enableAI = false;  // kept for the scenes that set it; nothing reads it

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<DeathPlayer>& t);
};

}  // namespace game
