#pragma once
// A carried weapon: its own attack record and a limited number of uses. A weapon pickup holds
// one; once equipped the player carries the same record (shared ownership, so the record lives
// on after the pickup is gone, and a projectile thrown with the weapon's attack keeps that
// attack after the weapon broke).

#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"

namespace game {

// How a weapon wears out: every attack with it, or only attacks that strike something.
enum class DEGENERATETYPE {
    DEGENERATEONUSE = 0,
    DEGENERATEONHIT = 1,
};

struct Weapon {
    FB_RECORD(Weapon)

    static constexpr int kMaxUses = 1000;

    std::string weaponName;
    engine::PrefabRef playerHandPrefab;  // the model shown in the hand
    engine::PrefabRef WeaponEndState;    // broken remains, left where the hand model was
    int timesToUse = 1;                  // uses left, within 0..kMaxUses
    DEGENERATETYPE degenerateType = DEGENERATETYPE::DEGENERATEONUSE;
    DamageObject damageObject;
    std::string useSound;
    std::string breakSound;
    // The instance of playerHandPrefab in the player's hand while the weapon is carried.
    engine::Ref<engine::GameObject> handModel;

    // One use fewer.
    void useWeapon();
    // An attack with the weapon struck something: a weapon that wears out on hits loses a use,
    // and the blows of the last use sound like breaking.
    void onHitSomething();
    // Leaves the broken remains where the hand model is (read now, before the model goes).
    void BreakWeapon();

    static void describe(engine::TypeBuilder<Weapon>& t);

private:
    void setUses(long long n);
};

}  // namespace game

FB_ENUM_NAMES(game::DEGENERATETYPE, {"DEGENERATEONUSE", 0}, {"DEGENERATEONHIT", 1})
