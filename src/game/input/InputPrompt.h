#pragma once
// Fits a label to the way the player plays: on a touch screen prompts say "Tap" and keyboard
// hints stay hidden; once a keyboard key has been pressed, prompts say "Press any key" and the
// hints show. Put it beside the label's Text. A keyboard-only label is shown only with a
// keyboard; any other label has its leading touch words and keyboard words swapped to suit
// (whoever set its text, for example a restart screen as it is shown).

#include <string>

#include "platform/core/World.h"

namespace game {

class InputPrompt : public engine::Component {
    FB_COMPONENT(InputPrompt, engine::Component)
public:
    bool keyboardOnly = false;
    std::string touchWords = "Tap";
    std::string keyboardWords = "Press any key";

    void LateUpdate() override;

    static void describe(engine::TypeBuilder<InputPrompt>& t);
};

}  // namespace game
