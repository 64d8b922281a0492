/*
 * Converts between key codes and their names through one table indexed by the enum's value.
 * KeyFromName takes a shortcut for letters and searches the table for the rest, while KeyName
 * indexes it directly.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// Must list the names in the enum's order. A missing name still compiles: later names shift down
// by one and the last slot stays empty.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "Return", "Escape", "Space", "Tab", "Backspace", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "JoystickA", "JoystickB", "JoystickX", "JoystickY", "JoystickLeftShoulder", "JoystickRightShoulder",
    "JoystickStart", "JoystickBack", "JoystickDPadUp", "JoystickDPadDown", "JoystickDPadLeft", "JoystickDPadRight",
};

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        // Relies on A to Z being consecutive in the enum: "c" becomes 'C', offset 2, so KeyCode::A
        // + 2.
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (up - 'A'));
    }
    // An accepted alias only; KeyName gives "Return" back for this key.
    if (name == "Enter") return KeyCode::Return;
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string_view KeyName(KeyCode key) {
    size_t i = static_cast<size_t>(key);
    // Count and values outside the enum fall back to "None", negative ones too, since they turn
    // into huge indices.
    return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace engine
