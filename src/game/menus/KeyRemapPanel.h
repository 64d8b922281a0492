#pragma once
// The keys-and-buttons screen: one row per action of the level UI (the actions DesktopControls
// knows, so a new button brings its row's keys along), each with the keyboard key and the
// controller button it answers to. Choosing one waits for the next key or button; it is given
// to the action unless another action has it (the row says which) or the menus keep it.
// Escape or the controller's Back stops waiting. RESET gives every action its default keys.
//
// Rows are found by name under `rows`: "<action>/Key/Label" and "<action>/Pad/Label" are the
// texts it writes; a row of an action the level UI does not have stays hidden.

#include <string>

#include "game/input/KeyBindings.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class DesktopControls;

class KeyRemapPanel : public engine::Component {
    FB_COMPONENT(KeyRemapPanel, engine::Component)
public:
    engine::Ref<engine::GameObject> rows;
    engine::Ref<engine::Text> status;
    std::string backTo = "SETTINGS";

    // "Punch/Key" or "Punch/Pad": waits for a key or button for that action.
    void Listen(const std::string& slot);
    void StopListening();
    void ResetKeys();
    void Done();
    bool listening() const { return !action_.empty(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void describe(engine::TypeBuilder<KeyRemapPanel>& t);

    // Gives `key` to the action being waited for, as a press of it would; the answer is shown.
    AssignResult Take(engine::KeyCode key);

private:
    DesktopControls* controls();
    void refresh();
    void say(const std::string& text);
    static std::string upper(const std::string& s);

    engine::Ref<DesktopControls> controls_;
    std::string action_;
    BindingSlot slot_ = BindingSlot::Key;
    int listenFrame_ = -1;  // the press that chose the row is not the new key
};

}  // namespace game
