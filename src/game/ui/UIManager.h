#pragma once
// The screen manager of a UI: shows screens by name (hiding the others first), fades the view
// in from black after each show, and shows or hides the touch-screen controls (the screen named
// "TouchScreenControls") to suit the screen shown. Screens are addressed only by name; other
// components find the scene's one manager by type.
//
// A new manager hides every screen when it is created, or at its first show or close when that
// comes sooner (a bootstrap created before its UI shows the start screen): the screens shown
// do not depend on the order in which a scene's objects are created.

#include <string>
#include <vector>

#include "game/ui/UIFader.h"
#include "game/ui/UI_Screen.h"
#include "platform/core/World.h"

namespace game {

class UIManager : public engine::Component {
    FB_COMPONENT(UIManager, engine::Component)
public:
    static constexpr const char* kTouchControls = "TouchScreenControls";

    engine::Ref<UIFader> UI_fader;
    std::vector<UI_Screen> UIMenus;

    void ShowMenu(const std::string& name) { ShowMenu(name, true); }
    // Shows every screen of that name (the scan does not stop at the first), then fades in.
    void ShowMenu(const std::string& name, bool disableAllScreens);
    void CloseMenu(const std::string& name);
    // Whether a screen of that name has an object to show.
    bool HasScreen(const std::string& name) const;
    void DisableAllScreens();
    // Shows the touch controls with a screen that asks for them, when the scene's input
    // manager reads the touch screen; hides them with any other screen.
    void SetTouchScreenControls(const UI_Screen& UI);

    void Awake() override;

    static void describe(engine::TypeBuilder<UIManager>& t);

private:
    // Hides every screen once, before anything is shown or closed.
    void hideAtCreation();
    bool hidden_ = false;
};

}  // namespace game
