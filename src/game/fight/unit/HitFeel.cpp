/*
 * Turns the outcome of a blow into effects, rumble and a short freeze of game time. Strike lets
 * the target decide first, then passes landed and blocked blows to HitStop, which checks the
 * player's switch before it rumbles or freezes. Freeze and its routine share an end time in real
 * seconds and the time scale to give back.
 */
#include "game/fight/unit/HitFeel.h"

#include <algorithm>

#include "game/fight/unit/CamShake.h"
#include "game/base/GameSettings.h"
#include "game/base/PrefKeys.h"
#include "game/input/ControllerRumble.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(HitStop)

HitWeight WeightOf(const DamageObject& attack) {
    // Knockdown outranks the number: a blow of damage 1 that knocks down is Heavy, while damage 3
    // without it is Medium.
    if (attack.knockDown || attack.damage >= 4) return HitWeight::Heavy;
    if (attack.damage >= 2) return HitWeight::Medium;
    return HitWeight::Light;
}

bool HitFeelEnabled(engine::World& world) {
    // Only a stored 1 or 2 counts as the player's choice; every other value falls through to the
    // settings asset.
    switch (world.prefs().GetInt(PrefKeys::kHitFeel)) {
    case 1: return true;
    case 2: return false;
    default: {
        auto settings = GameSettings::Load();
        return !settings || settings->HitStopAndShake;
    }
    }
}

HitOutcome Strike(engine::World& world, IDamagable<DamageObject>& target, DamageObject& attack,
                  const StrikeFeel& feel) {
    const HitOutcome outcome = target.Hit(attack);
    switch (outcome) {
        case HitOutcome::Ignored:
            break;
        case HitOutcome::Blocked:
            HitStop::RequestBlocked(world);
            break;
        case HitOutcome::Landed: {
            if (feel.spark) engine::Instantiate(world, *feel.spark, feel.impact, engine::Quaternion::identity());
            if (WeightOf(attack) == HitWeight::Heavy) {
                if (feel.dust) engine::Instantiate(world, *feel.dust, feel.feet, engine::Quaternion::identity());
                if (feel.heavyShake > 0)
                    if (engine::Camera* main = engine::Camera::main(world))
                        if (auto* shake = main->GetComponent<CamShake>()) shake->Shake(feel.heavyShake);
            }
            HitStop::Request(world, attack);
            break;
        }
    }
    return outcome;
}

void HitStop::describe(engine::TypeBuilder<HitStop>& t) {
    t.field("lightSeconds", &HitStop::lightSeconds)
        .field("mediumSeconds", &HitStop::mediumSeconds)
        .field("heavySeconds", &HitStop::heavySeconds)
        .field("blockSeconds", &HitStop::blockSeconds)
        .op("Freeze", &HitStop::Freeze);
}

void HitStop::Request(engine::World& world, const DamageObject& attack) {
    // The switch silences the rumble as well as the freeze. The rumble does not depend on a
    // HitStop being found in the scene.
    if (!HitFeelEnabled(world)) return;
    const HitWeight weight = WeightOf(attack);
    RumbleForBlow(world, weight == HitWeight::Heavy    ? RumbleKind::Heavy
                         : weight == HitWeight::Medium ? RumbleKind::Medium
                                                       : RumbleKind::Light);
    if (HitStop* stop = world.FindObjectOfType<HitStop>()) stop->Freeze(stop->SecondsFor(weight));
}

void HitStop::RequestBlocked(engine::World& world) {
    if (!HitFeelEnabled(world)) return;
    RumbleForBlow(world, RumbleKind::Blocked);
    if (HitStop* stop = world.FindObjectOfType<HitStop>()) stop->Freeze(stop->blockSeconds);
}

float HitStop::SecondsFor(HitWeight weight) const {
    switch (weight) {
        case HitWeight::Light:
            return lightSeconds;
        case HitWeight::Medium:
            return mediumSeconds;
        case HitWeight::Heavy:
            return heavySeconds;
    }
    return lightSeconds;
}

void HitStop::Freeze(float seconds) {
    // A disabled component is turned away before the time scale is touched, so the scale is never
    // set to 0 without a routine to restore it.
    if (seconds <= 0 || !isActiveAndEnabled()) return;
    // Measured on the real-time clock, because game time stands still at scale 0 and would never
    // reach the end.
    const double end = time().realtimeSinceStartup + seconds;
    // A heavy stop begun at 10.000 ends at 10.095; a light one at 10.020 would end at 10.065, so
    // the later end stays.
    until_ = std::max(until_, end);
    // A second stop must leave here: saving the scale now would store the 0 of the running stop,
    // and the game would stay frozen afterwards.
    if (active_) return;
    active_ = true;
    restoreScale_ = time().timeScale;
    time().timeScale = 0;
    StartCoroutine(FreezeRoutine(), "Freeze");
}

void HitStop::OnDisable() {
    if (!active_) return;
    active_ = false;
    if (time().timeScale == 0) time().timeScale = restoreScale_;
}

// Compares against until_ anew each frame, so the one running routine also serves stops that were
// extended after it started.
engine::Routine HitStop::FreezeRoutine() {
    while (time().realtimeSinceStartup < until_) co_await engine::NextFrame{};
    active_ = false;
    if (time().timeScale == 0) time().timeScale = restoreScale_;
}

}  // namespace game
