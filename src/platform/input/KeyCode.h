#pragma once
// Keys by name. Names are those of data files and automation scripts ("Return", "Space", "A",
// "LeftShift", "LeftArrow", "Alpha1", ...); letters are accepted in either case.

#include <string>
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    Return, Escape, Space, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Game controller buttons (SDL's standard layout).
    JoystickA, JoystickB, JoystickX, JoystickY, JoystickLeftShoulder, JoystickRightShoulder,
    JoystickStart, JoystickBack, JoystickDPadUp, JoystickDPadDown, JoystickDPadLeft, JoystickDPadRight,
    Count
};

// KeyCode::None for an unknown name.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace engine
