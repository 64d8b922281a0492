#pragma once
// A level-end screen that waits for the player's confirmation - any action event, a touch or
// click, any key or controller button, or its button - and then restarts the running scene, or continues with the
// next level of the level list when one was chosen from a list and it is not the last. The
// prompt label says which will happen and pulses through a colour gradient. The first choice
// plays "ButtonStart", flickers the button and loads through the fading scene loader; later
// choices are ignored.

#include <string>

#include "game/level/UISceneLoader.h"
#include "game/input/InputTypes.h"
#include "platform/core/Curve.h"
#include "platform/ui/Text.h"

namespace game {

class GameOverScrn : public UISceneLoader {
    FB_COMPONENT(GameOverScrn, UISceneLoader)
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> subtext;
    std::string TextRestart = "Press any key to restart";
    std::string TextNextLevel = "Press any key to continue";
    engine::Gradient ColorTransition;
    float speed = 3.5f;
    bool restartInProgress = false;

    void OnInputEvent(const std::string& action, BUTTONSTATE buttonState);
    void skip();
    bool lastLevelReached() const;
    std::string GetNextSceneName() const;
    void LoadLevel(const std::string& sceneName, int levelId);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void describe(engine::TypeBuilder<GameOverScrn>& t);

private:
    // Whether the choice restarts the running scene (no further level to go to).
    bool restarts() const;
    void choose();

    int shownFrame_ = -1;  // the frame the screen was shown in
};

}  // namespace game
