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
//
// A level played from its first screen sets `startOnPlay`: the keys take their start values with
// the scene, but the two minutes (and the opening's green cue) begin in the frame the first
// screen's PLAY opens the round ("redgreen" turned to 1), so the opening green is the player's.
// With `stopAtRoundEnd` the clock stands still once the player is out of the race (shot, or past
// the finish): no light changes behind an end screen. The spent values are still written, so no
// one-shot reader acts twice.

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace engine {
class Prefs;
}

namespace game {

class PlayerCombat;

class Timer : public engine::Component {
    FB_COMPONENT(Timer, engine::Component)
public:
    static constexpr float kBudget = 120.0f;
    // Execution order shared by the clock and, right after it, the light indicator.
    static constexpr int kOrder = -200;

    engine::Ref<engine::Text> TimerText;
    float StartTime = kBudget;  // seconds remaining; stops at the first value at or below 0
    bool startOnPlay = false;     // count from the first screen's PLAY rather than the scene's start
    bool stopAtRoundEnd = false;  // stand still once the player is shot or has finished

    // Red: "redgreen3" 3, "redgreen" 2, "redgreen2" 4, red label.
    void Red();
    // Green: "redgreen2" 1, "redgreen3" 1, "redgreen" 1, green label.
    void Green();

    void Start() override;
    void Update() override;

    // The two minutes have begun: at the start, or at PLAY with `startOnPlay`.
    bool begun() const { return begun_; }
    // The player's round is over and the clock stands (only with `stopAtRoundEnd`).
    bool halted() const { return halted_; }

    // The label of `secondsLeft`: "mm:ss", never below "00:00".
    static std::string Format(float secondsLeft);
    // The number of the latest phase passed at `secondsLeft` (1 to 12).
    static int PhaseAt(float secondsLeft);

    static void describe(engine::TypeBuilder<Timer>& t);

private:
    void colour(engine::Color c);
    void show();
    void schedule(engine::Prefs& prefs);
    void spend(engine::Prefs& prefs);
    void begin(engine::Prefs& prefs);
    bool playerOut();

    bool begun_ = false;
    bool halted_ = false;
    engine::Ref<PlayerCombat> player_;
};

}  // namespace game
