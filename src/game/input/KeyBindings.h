#pragma once
// The player's keys and controller buttons for the game's actions (Punch, Kick, Jump, Run,
// Defend, whatever the HUD has, and the four directions). Every action has up to two keyboard
// keys and one controller button; the defaults are the level UI's (DesktopControls), and the
// player's choices are stored over them.
//
// The rule: no key or button works two actions. A key the menus keep for themselves (Escape and
// the controller's Back for going back, Return and Start for PLAY, F11 for full screen) is never
// given to an action either.
//
// Stored in the preference store: "Keys.Custom" = 1 once the player has changed anything;
// "Keys.<action>.Key", ".Alt", ".Pad" hold a number made from the key's name (KeyId), so a key
// list that grows never turns a stored key into another one.

#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {
class Prefs;
class World;
}

namespace game {

struct KeyBinding {
    std::string action;
    engine::KeyCode key = engine::KeyCode::None;
    engine::KeyCode altKey = engine::KeyCode::None;
    engine::KeyCode pad = engine::KeyCode::None;

    bool Uses(engine::KeyCode k) const { return k != engine::KeyCode::None && (k == key || k == altKey || k == pad); }
    bool operator==(const KeyBinding&) const = default;
};

enum class BindingSlot { Key, Pad };

struct AssignResult {
    bool ok = false;
    std::string takenBy;  // the action that already has the key, or the menu's use of it
    explicit operator bool() const { return ok; }
};

struct KeyBindings {
    KeyBindings() = delete;

    // Bumped whenever the stored bindings change, so their users read them again.
    static int version;
    // A panel is waiting for a key to give an action (capturing), or took one in this frame:
    // that key is not also a Back or a menu move.
    static bool capturing;
    static int capturedFrame;
    static bool CapturingKeys(const engine::World& world);

    static bool IsControllerButton(engine::KeyCode k) { return k >= engine::KeyCode::JoystickA && k < engine::KeyCode::Count; }
    // What the menus keep `k` for ("BACK", "PLAY", "FULL SCREEN"), or empty.
    static std::string ReservedFor(engine::KeyCode k);
    // Gives `k` to `action`: a keyboard key becomes its only key, a controller button its button.
    // Refused when another action has it, it is reserved, or it is of the other kind.
    static AssignResult Assign(std::vector<KeyBinding>& bindings, const std::string& action, BindingSlot slot,
                               engine::KeyCode k);

    // The stored bindings over the defaults (an action without stored keys keeps its defaults).
    static std::vector<KeyBinding> Load(const engine::Prefs& prefs, const std::vector<KeyBinding>& defaults);
    static void Save(engine::Prefs& prefs, const std::vector<KeyBinding>& bindings);
    // Back to the defaults.
    static void Reset(engine::Prefs& prefs);

    // The stored number of a key, from its name; and back (None for an unknown number).
    static int KeyId(engine::KeyCode k);
    static engine::KeyCode FromKeyId(int id);
    // How a key reads on screen: "J", "SPACE", "L SHIFT", "PAD X", "D-PAD UP".
    static std::string Label(engine::KeyCode k);
};

}  // namespace game
