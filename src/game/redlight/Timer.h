#pragma once
// The clock of a red-light level. It counts a two-minute budget down, shows it as "mm:ss" and
// walks the fixed schedule of twelve light phases, publishing the current light and the due
// eliminations in the preference store, where every participant polls them. It never calls a
// participant: each one raises its class-wide flag once it has acted, and from then on the clock
// overwrites that participant's trigger key with the spent value every frame.
//
// The clock runs before every other component of the frame (its execution order), then the
// light indicator, then the participants, so each one-shot reader sees every value the clock
// writes in exactly one frame.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace engine {
class Prefs;
}

namespace game {

class Timer : public engine::Component {
    FB_COMPONENT(Timer, engine::Component)
public:
    static constexpr float kBudget = 120.0f;
    // Execution order shared by the clock and, right after it, the light indicator.
    static constexpr int kOrder = -200;

    engine::Ref<engine::Text> TimerText;
    float StartTime = kBudget;  // seconds remaining; stops at the first value at or below 0

    // Red: "redgreen3" 3, "redgreen" 2, "redgreen2" 4, red label.
    void Red();
    // Green: "redgreen2" 1, "redgreen3" 1, "redgreen" 1, green label.
    void Green();

    void Start() override;
    void Update() override;

    // The label of `secondsLeft`: "mm:ss", never below "00:00".
    static std::string Format(float secondsLeft);
    // The number of the latest phase passed at `secondsLeft` (1 to 12).
    static int PhaseAt(float secondsLeft);

    static void describe(engine::TypeBuilder<Timer>& t);

private:
    void colour(engine::Color c);
    void schedule(engine::Prefs& prefs);
    void spend(engine::Prefs& prefs);
};

}  // namespace game
