#pragma once
// Private to the window: SDL key and controller codes to the engine's KeyCode.

#include <SDL.h>

#include "platform/input/KeyCode.h"

namespace engine {

KeyCode KeyFromSdl(SDL_Keycode key);
KeyCode KeyFromSdlButton(Uint8 button);  // SDL_GameControllerButton

}  // namespace engine
