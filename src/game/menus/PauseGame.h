#pragma once
// The HUD's pause button and pause panel. Pause() stops game time (time scale 0) and shows the
// panel; play() sets the time scale to 1 and hides it. While paused the end of a slow motion does
// not start time again (GamePause). The app going to the background pauses the game while the
// HUD is up; coming back leaves it paused until the player resumes.
//
// The panel's scene changes (restart the level, back to the first screen) resume time first:
// the loader waits in game time and would never finish at a scale of 0.

#include "game/level/UISceneLoader.h"
#include "platform/services/AppControl.h"

namespace game {

class PauseGame : public UISceneLoader {
    FB_COMPONENT(PauseGame, UISceneLoader)
public:
    engine::Ref<engine::GameObject> panel;  // the pause panel; optional

    void Pause();
    void play();
    // Reloads the running scene, which opens again on its first screen.
    void Restart();

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<PauseGame>& t);

private:
    void onAppState(engine::AppState state);

    engine::Ref<engine::GameObject> hiddenControls_;
};

}  // namespace game
