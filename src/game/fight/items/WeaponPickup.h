#pragma once
// A weapon lying in the level. While a player stands within pickUpRange it is told that this
// item is in range (message "ItemInRange"), and "ItemOutOfRange" once it walks beyond; a Punch
// press picks it up, which sends "OnPickup" here: the weapon record goes to the player and the
// pickup disappears.
//
// Items rest on the ground with a body of their own (drops are thrown up); they do not push
// units about: the Item layer is kept from colliding with the Player and Enemy layers.

#include <vector>

#include "game/fight/unit/Weapon.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"

namespace game {

// Items roll and fall but never stand in a fighter's way.
void KeepItemsOutOfTheWay(engine::World& world);

class WeaponPickup : public engine::Component {
    FB_COMPONENT(WeaponPickup, engine::Component)
public:
    Weapon weapon;
    std::string SFX;
    engine::PrefabRef pickupEffect;
    float pickUpRange = 1.0f;

    void OnPickup(engine::GameObject* player);
    // Hands the weapon to the player's combat logic; the record moves into a shared one that
    // the player keeps, so it lives on after this pickup is gone.
    void GiveWeaponToPlayer(engine::GameObject* player);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void describe(engine::TypeBuilder<WeaponPickup>& t);

private:
    std::vector<engine::Ref<engine::GameObject>> Players;
    engine::Ref<engine::GameObject> playerinRange;
    bool given_ = false;
};

}  // namespace game
