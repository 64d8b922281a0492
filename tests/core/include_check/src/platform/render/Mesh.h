#pragma once
#include "platform/core/Thing.h"
#include "platform/input/Input.h"  // the engine's input folder: not a game folder
#include "game/input/InputManager.h"    // the game's: never
