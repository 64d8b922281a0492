#pragma once
// Small components used by the engine's sample scenes: each shows one engine service in a few
// lines (per-frame updates, routines, delayed calls, messages, the preference store).

#include <string>

#include "platform/core/World.h"

namespace engine::demo {

// Turns its object about the world Y axis.
class Spinner : public Component {
    FB_COMPONENT(Spinner, Component)
public:
    float degreesPerSecond = 90;
    void Update() override;
    static void describe(TypeBuilder<Spinner>& t);
};

// Counts beats with a routine and sends "OnBeat" to its object on each one.
class Pulse : public Component {
    FB_COMPONENT(Pulse, Component)
public:
    float period = 0.5f;
    int beats = 0;
    void Start() override;
    Routine Beat();
    static void describe(TypeBuilder<Pulse>& t);
};

// Counts the runs of the sample in the preference store, and says hello after a delay.
class VisitCounter : public Component {
    FB_COMPONENT(VisitCounter, Component)
public:
    std::string key = "SampleVisits";
    float greetAfter = 1.0f;
    int visits = 0;
    int beatsHeard = 0;
    void Start() override;
    void Greet();
    void OnBeat() { ++beatsHeard; }
    static void describe(TypeBuilder<VisitCounter>& t);
};

}  // namespace engine::demo
