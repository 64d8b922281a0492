#pragma once
// How hard a blow feels: the hit-stop that freezes the scene for a moment when a blow lands, by
// the weight of the attack, and the switch in the settings asset that turns hit-stop and camera
// shake off for players who get motion-sick. The hit-stop is a component of the scene (the game
// camera carries one, beside its shake); a scene without one has no freezes.
//
// Hit-stop stops game time (time scale 0) for a few real-time milliseconds. Everything timed in
// game time (delayed calls, routines, clips, physics) pauses together, so no two timings shift
// against each other. A stop asked for during another one extends it to the later end; a time
// scale changed by someone else meanwhile (slow motion) is left as it is when the stop ends.

#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "game/fight/unit/DamageObject.h"
#include "game/fight/unit/IDamagable.h"

namespace game {

enum class HitWeight { Light, Medium, Heavy };

// Knockdown blows and blows of 4 or more damage are heavy, 2 to 3 medium, the rest light.
HitWeight WeightOf(const DamageObject& attack);
// The player's switch on the settings screen (stored), or the settings asset's when the player
// has not chosen (on when the asset is missing).
bool HitFeelEnabled(engine::World& world);

// What the striker shows where its blow lands; empty prefabs show nothing of their own (a struck
// unit shows its own hit or guard effect whatever the striker brings).
struct StrikeFeel {
    engine::PrefabRef spark;  // at the impact point of a landed blow
    engine::PrefabRef dust;   // at the target's feet under a heavy one
    engine::Vector3 impact;
    engine::Vector3 feet;
    float heavyShake = 0.25f;  // camera shake of a heavy landed blow; 0: none
};

// One blow delivered: the target's Hit, then the feel its outcome calls for, in one place for
// every striker (the player's blows, thrown enemies and weapons, the enemies' blows): nothing
// for an ignored blow, the short catch for a blocked one, and for a landed one the spark, dust and
// shake of a heavy blow and the hit-stop by weight.
HitOutcome Strike(engine::World& world, IDamagable<DamageObject>& target, DamageObject& attack,
                  const StrikeFeel& feel = {});

class HitStop : public engine::Component {
    FB_COMPONENT(HitStop, engine::Component)
public:
    // Real-time seconds of freeze by weight.
    float lightSeconds = 0.045f;
    float mediumSeconds = 0.065f;
    float heavySeconds = 0.095f;
    // A blocked blow: a shorter catch than any landed one.
    float blockSeconds = 0.025f;

    // Freezes the scene of `world` for a blow of `attack`'s weight, when the scene has a hit-stop
    // and hit feel is on; with hit feel on, a controller in use rumbles by the same weight
    // (a knockdown is heavy).
    static void Request(engine::World& world, const DamageObject& attack);
    // The same for a blow that was blocked.
    static void RequestBlocked(engine::World& world);

    float SecondsFor(HitWeight weight) const;
    void Freeze(float seconds);
    bool frozen() const { return active_; }
    // A stop cut short (scene end) gives the scale back.
    void OnDisable() override;

    static void describe(engine::TypeBuilder<HitStop>& t);

private:
    engine::Routine FreezeRoutine();
    bool active_ = false;
    double until_ = 0;
    float restoreScale_ = 1.0f;
};

}  // namespace game
