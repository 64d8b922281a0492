#pragma once
// Dresses the player for a level: on the player's root it gives the character model the look of
// the chosen character (Roster.h) and applies the bought features that are switched on
// (Features.h). It works while the player is being created, before the model is dressed and
// before anything reads the hit points, so the level starts with the right body and health.
//
// Harder blows and the longer combo window are factors applied to the player's own attack
// tables (PlayerCombat's punch and kick combos, jump, running and ground attacks; weapons keep
// their own records): damageMultiplier on each attack's damage, comboWindowMultiplier on the time
// allowed after a step for the next one. Both are 1 without the feature.

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/Prefab.h"

namespace game {

class PlayerLoadout : public engine::Component {
    FB_COMPONENT(PlayerLoadout, engine::Component)
public:
    // The character looks by look index (templates of dressed models), and their names.
    std::vector<engine::PrefabRef> looks;
    std::vector<std::string> names;

    // Applied now (read-only for the rest of the level).
    int look = 0;
    float damageMultiplier = 1.0f;
    float comboWindowMultiplier = 1.0f;

    void Awake() override;

    // The factors of the player's loadout; 1 when the object has no loadout.
    static float DamageMultiplierOf(const engine::GameObject& player);
    static float ComboWindowMultiplierOf(const engine::GameObject& player);

    static void describe(engine::TypeBuilder<PlayerLoadout>& t);

private:
    void dress(const engine::Prefab& source);
    void strengthenAttacks() const;
};

}  // namespace game
