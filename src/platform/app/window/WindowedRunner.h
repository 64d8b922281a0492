#pragma once
// The game as a person plays it: a window with the GL renderer, the audio device, and real
// touch, mouse, keyboard and controller input.
//
// Loop, once per frame: pump the window's events into Input (F11 or Alt+Return toggles full
// screen), run the automation script's due lines (when one is given), step the World with the
// real frame time (it renders in its EndFrame), swap, and pace to Time::targetFrameRate (60
// when the game leaves it at -1). While the window has no focus the game does not step (its
// time stands still), held keys and fingers are released, and the store is flushed. When the
// system is about to put the app in the background or end it, the store is flushed from
// inside SDL's event watch, as phones require.

#include "platform/app/Options.h"

namespace engine {

// Returns the process exit code: 0, 1 when the window or the first scene could not be made,
// 2 for a bad automation script, 3 when progress could not be saved.
int RunWindowed(const Options& options);

// Milliseconds from RunWindowed's start to the first frame on screen; negative before.
double LastStartupMilliseconds();

}  // namespace engine
