/*
 * Counts down a weapon's remaining uses, swaps in its breaking sound and spawns its remains.
 */
#include "game/fight/unit/Weapon.h"

#include <algorithm>

namespace game {

FB_REGISTER_RECORD(Weapon)

void Weapon::describe(engine::TypeBuilder<Weapon>& t) {
    t.field("weaponName", &Weapon::weaponName)
        .field("playerHandPrefab", &Weapon::playerHandPrefab)
        .field("WeaponEndState", &Weapon::WeaponEndState)
        .field("timesToUse", &Weapon::timesToUse)
        .field("degenerateType", &Weapon::degenerateType)
        .field("damageObject", &Weapon::damageObject)
        .field("useSound", &Weapon::useSound).names("sound")
        .field("breakSound", &Weapon::breakSound).names("sound")
        .field("handModel", &Weapon::handModel);
}

// Takes a wider integer so callers can subtract before clamping: at 0 uses, -1 comes in and 0 is
// stored.
void Weapon::setUses(long long n) {
    timesToUse = static_cast<int>(std::clamp(n, 0LL, static_cast<long long>(kMaxUses)));
}

// Does not look at degenerateType, so the caller decides whether this attack costs a use.
void Weapon::useWeapon() { setUses(static_cast<long long>(timesToUse) - 1); }

void Weapon::onHitSomething() {
    if (degenerateType == DEGENERATETYPE::DEGENERATEONHIT) setUses(static_cast<long long>(timesToUse) - 1);
    // Tested after the deduction: a weapon worn by hits that drops from 2 to 1 here takes the
    // breaking sound at once.
    if (timesToUse == 1) damageObject.hitSFX = breakSound;
}

void Weapon::BreakWeapon() {
    if (!WeaponEndState || !handModel) return;
    engine::GameObject& hand = *handModel;
    engine::Instantiate(hand.world(), *WeaponEndState, hand.transform().position(), engine::Quaternion::identity());
}

}  // namespace game
