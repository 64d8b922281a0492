#pragma once
// "Leave this round?": the question END and Back ask before a round is given up. Asking stops
// game time as the pause does and hides the fight's buttons (they would sit above the panel);
// staying gives both back as they were; leaving shows what END always showed (leaveTo).

#include <string>

#include "platform/core/World.h"

namespace game {

class LeaveRound : public engine::Component {
    FB_COMPONENT(LeaveRound, engine::Component)
public:
    engine::Ref<engine::GameObject> panel;
    std::string leaveTo = "GameOver";

    void Ask();
    void Stay();
    void Leave();
    bool asking() const { return asking_; }

    // The scene ends or the HUD goes while asking: time is given back.
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LeaveRound>& t);

private:
    void resume();

    bool asking_ = false;
    bool wasPaused_ = false;
    float restoreScale_ = 1;
    engine::Ref<engine::GameObject> hiddenControls_;
};

}  // namespace game
