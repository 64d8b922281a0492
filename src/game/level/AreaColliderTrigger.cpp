#include "game/level/AreaColliderTrigger.h"

#include "game/level/EnemyWaveSystem.h"
#include "platform/physics/Collider.h"

namespace game {

FB_REGISTER_COMPONENT(AreaColliderTrigger)

void AreaColliderTrigger::describe(engine::TypeBuilder<AreaColliderTrigger>& t) {
    t.field("EnemyWaveSystem", &AreaColliderTrigger::EnemyWaveSystem);
}

void AreaColliderTrigger::OnTriggerEnter(engine::Collider& other) {
    // A second contact in the same step (the player's body and a child collider) must not
    // start the wave twice while the fence's removal is pending.
    if (entered_ || !other.CompareTag("Player")) return;
    entered_ = true;
    if (EnemyWaveSystem) EnemyWaveSystem->StartNewWave();
    Destroy(&gameObject());
}

}  // namespace game
