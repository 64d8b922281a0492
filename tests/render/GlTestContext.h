#pragma once
// A hidden window with a real GL context for tests that draw (offscreen SDL on Mesa), shared by
// the tests of one program since SDL allows one video subsystem at a time.

#include <memory>

#include "platform/app/window/Window.h"

namespace engine::test {

// Opens the window on first use; null when no GL context can be had here (the test skips).
Window* SharedWindow(GlFlavor flavor = GlFlavor::Desktop);
// Closes the shared window (to open one of another flavour).
void CloseSharedWindow();

}  // namespace engine::test
