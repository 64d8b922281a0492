/*
 * Heals the first living player found within range, then destroys itself. Start collects the
 * players once, and LateUpdate measures the distance to each of them every frame until one takes
 * the pickup.
 */
#include "game/fight/items/HealthPickup.h"

#include "game/base/GlobalAudioPlayer.h"
#include "game/fight/unit/HealthSystem.h"
#include "game/fight/items/WeaponPickup.h"
#include "platform/core/Log.h"

namespace game {

FB_REGISTER_COMPONENT(HealthPickup)

void HealthPickup::describe(engine::TypeBuilder<HealthPickup>& t) {
    t.field("RestoreHP", &HealthPickup::RestoreHP)
        .field("pickupSFX", &HealthPickup::pickupSFX).names("sound")
        .field("pickupEffect", &HealthPickup::pickupEffect)
        .field("pickUpRange", &HealthPickup::pickUpRange);
}

void HealthPickup::Awake() { KeepItemsOutOfTheWay(world()); }

void HealthPickup::Start() {
    // A player that joins the scene after this is not in the list and cannot take the pickup.
    for (engine::GameObject* p : world().FindGameObjectsWithTag("Player")) Players.emplace_back(p);
}

void HealthPickup::LateUpdate() {
    // Keeps the pickup from healing twice should another update arrive after it was taken.
    if (used_) return;
    for (const auto& ref : Players) {
        engine::GameObject* player = ref.get();
        if (!player) continue;
        if (engine::Vector3::Distance(player->transform().position(), transform().position()) >= pickUpRange) continue;
        if (auto* health = player->GetComponent<HealthSystem>()) {
            // The dead do not eat: the pickup stays for nobody.
            if (health->CurrentHp == 0) continue;
            health->AddHealth(RestoreHP);  // clamped to 0..MaxHp, then the update
        } else {
            // A player without a health system still uses the pickup up: after the log line, the
            // effect, sound and removal follow as usual.
            engine::Log("no health system found on GameObject '" + player->name + "'.");
        }
        Instantiate(pickupEffect, transform().position(), engine::Quaternion::identity());
        if (!pickupSFX.empty()) GlobalAudioPlayer::PlaySFXAtPosition(pickupSFX, transform().position());
        used_ = true;
        Destroy(&gameObject());
        return;
    }
}

}  // namespace game
