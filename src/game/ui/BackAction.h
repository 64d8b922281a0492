#pragma once
// Back goes back: Escape, the controller's Back button and the phone's back gesture (which the
// window reports as Escape) close whatever panel is open, the topmost first, and in a round ask
// before leaving it. Each step names a panel and the button that closes it (paths under the
// UI root), in order: the first step whose panel is shown and whose button can be pressed has
// it clicked, as a tap would. The round's own steps come last: END, which asks whether to leave,
// and where a level has put END away, the pause button.
//
// A key the remapping panel is taking for an action is not a Back (KeyBindings::capturing), nor
// is a press a panel's own keys answered (ModalKeys: Escape on the settings, the pause panel, a
// purchase), nor one while an ad covers the game. A path starting with "/" is a path from the
// scene's root (the consent panel, which is not part of the level UI).

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace game {

struct BackStep {
    FB_RECORD(BackStep)
    std::string panel;   // shown while this step applies
    std::string button;  // clicked to go back from it

    static void describe(engine::TypeBuilder<BackStep>& t);
};

class BackAction : public engine::Component {
    FB_COMPONENT(BackAction, engine::Component)
public:
    std::vector<BackStep> steps;

    // One step back; false when nothing was open (the first screen with nothing on it).
    bool GoBack();
    void Back() { GoBack(); }

    void Update() override;

    static void describe(engine::TypeBuilder<BackAction>& t);

private:
    engine::GameObject* under(const std::string& path) const;
};

}  // namespace game
