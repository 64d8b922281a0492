#pragma once
// Put on a cleared wave's fence by the wave system once the fence has become a trigger: the
// player walking into it brings the next wave in, and the fence goes. Other colliders (enemies,
// thrown items, props) pass through without effect.

#include "platform/core/World.h"

namespace game {

class EnemyWaveSystem;

class AreaColliderTrigger : public engine::Component {
    FB_COMPONENT(AreaColliderTrigger, engine::Component)
public:
    engine::Ref<game::EnemyWaveSystem> EnemyWaveSystem;

    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<AreaColliderTrigger>& t);

private:
    bool entered_ = false;  // the fence is on its way out
};

}  // namespace game
