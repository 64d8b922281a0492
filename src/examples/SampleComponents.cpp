/*
 * Three small components that work through the engine's named operations: Pulse's endless routine
 * sends a message that VisitCounter counts when it hears it, while Spinner runs by itself.
 */
#include "examples/SampleComponents.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace engine::demo {

FB_REGISTER_COMPONENT(Spinner)
FB_REGISTER_COMPONENT(Pulse)
FB_REGISTER_COMPONENT(VisitCounter)

void Spinner::describe(TypeBuilder<Spinner>& t) { t.field("degreesPerSecond", &Spinner::degreesPerSecond); }

// Scaled by the frame time, so the rate does not depend on the frame rate: 90 degrees per second
// over 0.02 s is 1.8 degrees.
void Spinner::Update() { transform().Rotate({0, degreesPerSecond * time().deltaTime, 0}, Space::World); }

void Pulse::describe(TypeBuilder<Pulse>& t) {
    t.field("period", &Pulse::period).field("beats", &Pulse::beats).op("Beat", &Pulse::Beat);
}

void Pulse::Start() { StartCoroutine("Beat"); }

Routine Pulse::Beat() {
    for (;;) {
        // The wait comes first, so the first beat falls one period after the start.
        co_await WaitSeconds{period};
        ++beats;
        SendMessage("OnBeat");
    }
}

void VisitCounter::describe(TypeBuilder<VisitCounter>& t) {
    t.field("key", &VisitCounter::key)
        .field("greetAfter", &VisitCounter::greetAfter)
        .field("visits", &VisitCounter::visits)
        .field("beatsHeard", &VisitCounter::beatsHeard)
        .op("Greet", &VisitCounter::Greet)
        .op("OnBeat", &VisitCounter::OnBeat);
}

void VisitCounter::Start() {
    visits = world().prefs().GetInt(key) + 1;
    // Stored at once, not along with the delayed greeting.
    world().prefs().SetInt(key, visits);
    Invoke("Greet", greetAfter);
}

void VisitCounter::Greet() { Log("Hello from the sample scene, visit " + std::to_string(visits)); }

}  // namespace engine::demo
