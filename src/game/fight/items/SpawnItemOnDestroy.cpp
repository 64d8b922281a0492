/*
 * Turns the first Death message into one dropped item, which a coroutine creates and then throws
 * upward.
 */
#include "game/fight/items/SpawnItemOnDestroy.h"

#include "platform/physics/Rigidbody.h"

namespace game {

FB_REGISTER_COMPONENT(SpawnItemOnDestroy)

void SpawnItemOnDestroy::describe(engine::TypeBuilder<SpawnItemOnDestroy>& t) {
    t.field("itemToSpawn", &SpawnItemOnDestroy::itemToSpawn)
        .field("SpawnOffset", &SpawnItemOnDestroy::SpawnOffset)
        .field("spawnUpForce", &SpawnItemOnDestroy::spawnUpForce)
        .op("Death", &SpawnItemOnDestroy::Death);
}

void SpawnItemOnDestroy::Death() {
    if (!itemToSpawn || dropped_) return;
    dropped_ = true;
    StartCoroutine(SpawnItem(), "SpawnItem");
}

engine::Routine SpawnItemOnDestroy::SpawnItem() {
    engine::Ref<engine::GameObject> item =
        Instantiate(itemToSpawn, transform().position() + SpawnOffset, engine::Quaternion::identity());
    // The velocity is set one fixed step after the item appears. The item may be gone by then, so
    // it is held by a weak handle and tested again.
    co_await engine::NextFixedStep{};
    if (!item) co_return;
    if (auto* body = item->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, spawnUpForce, 0});
}

}  // namespace game
