/*
 * Decides whether an interstitial may be shown now, from one class-wide State and the real-time
 * clock. StartSession fixes whether the quiet period applies, LetThrough and Ended move the start
 * of the interval, and Refusal only reads. Remote figures, once accepted, take precedence over the
 * build's settings.
 */
#include "game/ads/InterstitialCap.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdKeys.h"
#include "platform/core/ClassWide.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game {

FB_CLASS_WIDE(InterstitialCap::state, InterstitialCap::State)

namespace {

const engine::AdSettings& settings(const engine::World& world) {
    return engine::Services::Of(const_cast<engine::World&>(world)).ads().settings();
}

double now(const engine::World& world) { return world.time.realtimeSinceStartup; }

}  // namespace

// A remote 0 counts as a figure and removes the wait; a negative build setting is raised to 0.
float InterstitialCap::Interval(const engine::World& world) {
    return state.hasRemote ? state.remoteInterval : std::max(0.0f, settings(world).minInterstitialSeconds);
}

namespace {
// Only a sane figure from outside: up to a day; anything else keeps the build's own.
bool sane(float seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= 86400; }
}  // namespace

void InterstitialCap::SetRemoteInterval(float seconds) {
    if (sane(seconds)) state.hasRemote = true, state.remoteInterval = seconds;
}

void InterstitialCap::SetRemoteQuiet(float seconds) {
    if (sane(seconds)) state.hasRemoteQuiet = true, state.remoteQuiet = seconds;
}

const char* InterstitialCap::Refusal(const engine::World& world) {
    if (engine::Services::Of(const_cast<engine::World&>(world)).ads().interstitialOpen()) return "an ad is open";
    const double t = now(world);
    if (state.firstSession) {
        // With a session start at 5 s and a quiet time of 120 s, requests are refused until 125 s.
        const float quiet = state.hasRemoteQuiet ? state.remoteQuiet : std::max(0.0f, settings(world).firstSessionQuietSeconds);
        if (t - state.sessionStart < quiet) return "the first minutes of the first session";
    }
    // Without anyYet, the initial lastEnd of 0 would hold back requests early in the run. With
    // lastEnd at 100 and 60 s, 159 is refused and 160 passes.
    if (state.anyYet && t - state.lastEnd < Interval(world)) return "too soon after the last one";
    return nullptr;
}

void InterstitialCap::LetThrough(const engine::World& world) {
    state.anyYet = true;
    state.lastEnd = now(world);
}

// Let through at 100 and closed at 130, an ad moves the next chance from 160 to 190.
void InterstitialCap::Ended(const engine::World& world) {
    state.anyYet = true;
    state.lastEnd = now(world);
}

void InterstitialCap::StartSession(engine::World& world) {
    if (state.sessionStarted) return;
    state.sessionStarted = true;
    engine::Prefs& prefs = world.prefs();
    // The stored mark must be read before it is written below, or no session would ever count as
    // the first.
    state.firstSession = prefs.GetInt(AdKeys::kSessionsStarted) == 0;
    state.sessionStart = now(world);
    prefs.SetInt(AdKeys::kSessionsStarted, 1);
}

}  // namespace game
