/*
 * Maps SDL key and controller button codes to the engine's KeyCode, with no state of its own. Runs
 * of neighbouring codes are shifted by arithmetic and the rest go through a switch. Whatever has
 * no mapping becomes KeyCode::None, which the window's event loop drops, so a key must be added
 * here before the game can see it.
 */
#include "platform/app/window/SdlKeys.h"

namespace engine {

KeyCode KeyFromSdl(SDL_Keycode key) {
    // Needs KeyCode to list A to Z without gaps, as SDL does: SDLK_c is SDLK_a + 2 and so becomes
    // A + 2. The digits and function keys below rely on the same rule.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_RETURN:
        // Both Enter keys share one code, so releasing one reports KeyUp even while the other is
        // held.
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        // Phones' back button arrives as AC_BACK; games treat it as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        // Keypad digits end here too, since their SDL codes lie outside the SDLK_0 to SDLK_9
        // range.
        default: return KeyCode::None;
    }
}

KeyCode KeyFromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickA;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickB;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickX;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickY;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickRightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickStart;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickBack;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::JoystickDPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::JoystickDPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::JoystickDPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::JoystickDPadRight;
        // Stick presses and the guide button are among those without a mapping.
        default: return KeyCode::None;
    }
}

}  // namespace engine
