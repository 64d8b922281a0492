#pragma once
// How often interstitials may come: every request for one (the rotation's, the fifth network's)
// asks Allow() first. A request is refused while an ad is open, within the minimum interval
// after the last interstitial ended or was let through (assets/settings/Ads.json
// "minInterstitialSeconds", 60 s, which the remote record "Admob" may override with
// "MinInterstitialSeconds"), and in the first minutes of a fresh install's first session
// ("firstSessionQuietSeconds", 120 s; remotely "FirstSessionQuietSeconds"). A refused request shows nothing and changes nothing; the
// rotation's slot stays where it is.
//
// Times are real seconds since start-up: game time stands still under an ad and in the pause.
// The state lasts the run (class-wide; the game fixture resets it between tests).

#include "platform/core/World.h"

namespace game {

struct InterstitialCap {
    InterstitialCap() = delete;

    // Why a request now would be refused; nullptr when it may go ahead.
    static const char* Refusal(const engine::World& world);
    static bool Allow(const engine::World& world) { return Refusal(world) == nullptr; }
    // A request was let through to a network: the interval starts again.
    static void LetThrough(const engine::World& world);
    // An interstitial was closed: the interval counts from now.
    static void Ended(const engine::World& world);

    // Called once a run, by the first ad component to start: a fresh install's first session
    // is quiet for its first minutes.
    static void StartSession(engine::World& world);
    // The owner's figures from the remote record (0 to a day; others are ignored).
    static void SetRemoteInterval(float seconds);
    static void SetRemoteQuiet(float seconds);
    static float Interval(const engine::World& world);

    struct State {
        bool anyYet = false;      // an interstitial was let through or ended in this run
        double lastEnd = 0;       // real time of the last end or let-through
        bool firstSession = false;  // this run is a fresh install's first
        double sessionStart = 0;    // real time the session's cap started
        bool hasRemote = false;   // the remote record named an interval
        float remoteInterval = 0;
        bool hasRemoteQuiet = false;
        float remoteQuiet = 0;
        bool sessionStarted = false;
    };
    static State state;
};

}  // namespace game
