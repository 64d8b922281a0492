/*
 * Offers a weapon lying in the level to a nearby player and hands it over on request. Start
 * gathers the objects tagged Player, LateUpdate measures how far away they are and messages them
 * as they enter or leave range, and the player's answer arrives as OnPickup. That shows the
 * effect, plays the sound, passes the weapon record on and destroys the pickup.
 */
#include "game/fight/items/WeaponPickup.h"

#include <memory>

#include "game/base/GlobalAudioPlayer.h"
#include "platform/physics/Physics.h"
#include "game/fight/player/PlayerCombat.h"

namespace game {

FB_REGISTER_COMPONENT(WeaponPickup)

void KeepItemsOutOfTheWay(engine::World& world) {
    const int item = engine::Layers::NameToLayer("Item");
    for (const char* other : {"Player", "Enemy"})
        engine::Physics::IgnoreLayerCollision(world, item, engine::Layers::NameToLayer(other));
}

void WeaponPickup::describe(engine::TypeBuilder<WeaponPickup>& t) {
    t.field("weapon", &WeaponPickup::weapon)
        .field("SFX", &WeaponPickup::SFX).names("sound")
        .field("pickupEffect", &WeaponPickup::pickupEffect)
        .field("pickUpRange", &WeaponPickup::pickUpRange)
        .op("OnPickup", &WeaponPickup::OnPickup)
        .op("GiveWeaponToPlayer", &WeaponPickup::GiveWeaponToPlayer);
}

void WeaponPickup::Awake() { KeepItemsOutOfTheWay(world()); }

void WeaponPickup::Start() {
    for (engine::GameObject* p : world().FindGameObjectsWithTag("Player")) Players.emplace_back(p);
}

void WeaponPickup::LateUpdate() {
    for (const auto& ref : Players) {
        engine::GameObject* player = ref.get();
        if (!player) continue;
        const float d = engine::Vector3::Distance(player->transform().position(), transform().position());
        // playerinRange makes this fire on the crossing instead of on each frame. With pickUpRange
        // 1.0, a player at 0.9 is told once; at exactly 1.0 neither test holds, so nothing
        // changes.
        if (d < pickUpRange && !playerinRange) {
            playerinRange = player;
            player->SendMessage("ItemInRange", &gameObject());
            return;
        }
        if (d > pickUpRange && playerinRange) {
            player->SendMessage("ItemOutOfRange", &gameObject());
            playerinRange.reset();
        }
    }
}

void WeaponPickup::OnPickup(engine::GameObject* player) {
    // A second message before the pickup is gone has nothing left to give.
    if (given_) return;
    Instantiate(pickupEffect, transform().position(), engine::Quaternion::identity());
    GlobalAudioPlayer::PlaySFX(SFX);
    GiveWeaponToPlayer(player);
    Destroy(&gameObject());
}

void WeaponPickup::GiveWeaponToPlayer(engine::GameObject* player) {
    auto* combat = player ? player->GetComponent<PlayerCombat>() : nullptr;
    // given_ guards the move below: once the record has been moved out, a second call must not
    // hand over the emptied one.
    if (!combat || given_) return;
    given_ = true;
    combat->equipWeapon(std::make_shared<Weapon>(std::move(weapon)));
}

}  // namespace game
