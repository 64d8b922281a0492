#pragma once
// How hard a blow feels: the hit-stop that freezes the scene for a moment when a blow lands, by
// the weight of the attack, and the switch in the settings asset that turns hit-stop and camera
// shake off for players who get motion-sick.
//
// Hit-stop stops game time (time scale 0) for a few real-time milliseconds. Everything timed in
// game time (delayed calls, routines, clips, physics) pauses together, so no two timings shift
// against each other. A stop asked for during another one extends it to the later end; a time
// scale changed by someone else meanwhile (slow motion) is left as it is when the stop ends.

#include "platform/core/World.h"
#include "player/DamageObject.h"

namespace game {

enum class HitWeight { Light, Medium, Heavy };

// Knockdown blows and blows of 4 or more damage are heavy, 2 to 3 medium, the rest light.
HitWeight WeightOf(const DamageObject& attack);
// 45, 65 and 95 ms.
float HitStopSeconds(HitWeight weight);
// The settings switch (on when the settings asset is missing).
bool HitFeelEnabled();

class HitStop : public engine::Component {
    FB_COMPONENT(HitStop, engine::Component)
public:
    // Freezes the scene of `world` for `seconds` of real time, unless hit feel is turned off.
    static void Request(engine::World& world, float seconds);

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
