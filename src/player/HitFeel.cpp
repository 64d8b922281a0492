/*
 * Turns a blow's weight into a pause length and holds the world's time scale at zero until a
 * real-time deadline. Request finds or creates a HitStop, and Freeze sets the deadline and starts
 * the routine that waits for it. The routine's end or OnDisable, whichever comes first, clears
 * active_ and puts the saved scale back.
 */
#include "player/HitFeel.h"

#include <algorithm>

#include "frame/GameSettings.h"

namespace game {

FB_REGISTER_COMPONENT(HitStop)

HitWeight WeightOf(const DamageObject& attack) {
    if (attack.knockDown || attack.damage >= 4) return HitWeight::Heavy;
    if (attack.damage >= 2) return HitWeight::Medium;
    return HitWeight::Light;
}

float HitStopSeconds(HitWeight weight) {
    switch (weight) {
        case HitWeight::Light: return 0.045f;
        case HitWeight::Medium: return 0.065f;
        case HitWeight::Heavy: return 0.095f;
    }
    return 0.045f;
}

bool HitFeelEnabled() {
    auto settings = GameSettings::Load();
    return !settings || settings->HitStopAndShake;
}

void HitStop::describe(engine::TypeBuilder<HitStop>& t) { t.op("Freeze", &HitStop::Freeze); }

void HitStop::Request(engine::World& world, float seconds) {
    if (seconds <= 0 || !HitFeelEnabled()) return;
    HitStop* stop = world.FindObjectOfType<HitStop>();
    if (!stop) stop = world.CreateGameObject("HitStop")->AddComponent<HitStop>();
    stop->Freeze(seconds);
}

void HitStop::Freeze(float seconds) {
    const double end = time().realtimeSinceStartup + seconds;
    // A 0.045 s request made 0.01 s into a 0.095 s stop leaves the end where it was.
    until_ = std::max(until_, end);
    if (active_) return;
    active_ = true;
    // Saved by the first request only, since during a stop the scale is already 0.
    restoreScale_ = time().timeScale;
    time().timeScale = 0;
    StartCoroutine(FreezeRoutine(), "Freeze");
}

void HitStop::OnDisable() {
    if (!active_) return;
    active_ = false;
    if (time().timeScale == 0) time().timeScale = restoreScale_;
}

engine::Routine HitStop::FreezeRoutine() {
    while (time().realtimeSinceStartup < until_) co_await engine::NextFrame{};
    active_ = false;
    if (time().timeScale == 0) time().timeScale = restoreScale_;
}

}  // namespace game
