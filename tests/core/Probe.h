/*
 * Test components that write what happens to them into one journal, reached through a static
 * pointer that a test aims at its own vector and resets before the vector dies. Probe writes its
 * label with each entry and can run a hook, so a test can act from inside a lifecycle call. Late
 * and Early write fixed entries from Update and ask for opposite orders.
 */
#pragma once
// A component that records every lifecycle call, for order tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace enginetest {

class Probe : public engine::Component {
    FB_COMPONENT(Probe, engine::Component)
public:
    // While this is null nothing is recorded, so probes also work in tests without a journal.
    static std::vector<std::string>* journal;  // shared by all probes of a test
    std::string label = "p";
    int counter = 0;
    float lastFloat = 0;
    std::string lastText;
    // An empty hook is skipped; a set one runs after the call is noted, so its own entries follow.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

    void Awake() override { note("Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); if (onStart) onStart(*this); }
    void Update() override { note("Update"); if (onUpdate) onUpdate(*this); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); if (onDestroy) onDestroy(*this); }

    void Ping() { ++counter; note("Ping"); }
    // Leaves no journal entry, unlike Ping.
    void Add(int n) { counter += n; }
    void SetFloat(float f) { lastFloat = f; }
    void Say(std::string s) { lastText = std::move(s); note("Say:" + lastText); }
    engine::Routine Blink();

    static void describe(engine::TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label).field("counter", &Probe::counter)
            .op("Ping", &Probe::Ping).op("Add", &Probe::Add).op("SetFloat", &Probe::SetFloat)
            .op("Say", &Probe::Say).op("Blink", &Probe::Blink);
    }

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// Only Update-free behaviour: should never be visited in the update phase.
class Quiet : public engine::Component {
    FB_COMPONENT(Quiet, engine::Component)
};

class Late : public engine::Component {
    FB_COMPONENT(Late, engine::Component)
public:
    int updates = 0;
    void Update() override {
        ++updates;
        if (Probe::journal) Probe::journal->push_back("late.Update");
    }
    static void describe(engine::TypeBuilder<Late>& t) { t.order(100); }
};

class Early : public engine::Component {
    FB_COMPONENT(Early, engine::Component)
public:
    void Update() override {
        if (Probe::journal) Probe::journal->push_back("early.Update");
    }
    static void describe(engine::TypeBuilder<Early>& t) { t.order(-100); }
};

}  // namespace enginetest
