/*
 * Keeps at most one window alive and lends it out as a raw pointer; asking for another flavour
 * destroys it first, which leaves pointers handed out earlier dangling.
 */
#include "GlTestContext.h"

#include "PinGlDrivers.h"

#include <cstdlib>

namespace engine::test {
namespace {
std::unique_ptr<Window> gWindow;
GlFlavor gFlavor = GlFlavor::Desktop;
}  // namespace

Window* SharedWindow(GlFlavor flavor) {
    PinGlDrivers();
    if (gWindow && gFlavor != flavor) CloseSharedWindow();
    if (!gWindow) {
        // Tests never need a visible window; offscreen needs no display server.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = 480;
        o.height = 270;
        o.vsync = false;
        o.highDpi = false;
        o.gl = flavor;
        gWindow = Window::Open(o);
        gFlavor = flavor;
        // A window of the wrong flavour is dropped, so the caller gets null and the next call
        // tries again.
        if (gWindow && gWindow->flavor() != flavor) gWindow.reset();
    }
    return gWindow.get();
}

void CloseSharedWindow() { gWindow.reset(); }

}  // namespace engine::test
