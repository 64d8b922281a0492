#pragma once
// The end screens of a red-light round, in place of a fighting level's. When the level starts
// it hands the scene's screen manager its own two screens under the names the endings ask for:
// "GameOver" is `eliminated` ("ELIMINATED" and why), "Win" is `survived` (what the round came to:
// time left, the rivals who made it, what it paid). The endings themselves, their waits and
// fades, and the buttons on the screens (restart, next level) are the level's as before.
//
// When the player crosses the finish it lets off the confetti; the player's own cheer plays.

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class Contestant;
class PlayerCombat;
class Timer;

class RoundScreens : public engine::Component {
    FB_COMPONENT(RoundScreens, engine::Component)
public:
    engine::Ref<engine::GameObject> eliminated;  // shown as "GameOver"
    engine::Ref<engine::GameObject> survived;    // shown as "Win"
    engine::Ref<engine::Text> reason;            // on `eliminated`
    engine::Ref<engine::Text> lasted;            // on `eliminated`: the time that was left
    engine::Ref<engine::Text> timeLeft;          // on `survived`
    engine::Ref<engine::Text> rivalsMade;        // on `survived`
    engine::Ref<engine::Text> paid;              // on `survived`
    engine::Ref<engine::GameObject> confetti;    // particle systems let off over the player at the finish

    std::string movedText = "you moved on red";
    std::string timeOutText = "the time ran out";

    // The texts of the screens for the round as it stands.
    std::string reasonText() const;
    std::string timeLeftText() const;
    std::string rivalsMadeText() const;
    std::string paidText() const;

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<RoundScreens>& t);

private:
    void takeOverScreens();
    void fill();
    static void set(const engine::Ref<engine::Text>& label, const std::string& text);

    std::vector<engine::Ref<Contestant>> field_;
    engine::Ref<PlayerCombat> player_;
    engine::Ref<Timer> clock_;
    bool cheered_ = false;
};

}  // namespace game
