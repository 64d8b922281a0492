#include "GlTestContext.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine::test {
namespace {
std::unique_ptr<Window> gWindow;
GlFlavor gFlavor = GlFlavor::Desktop;
}  // namespace

// Mesa's driver keeps a few allocations until exit, which the leak checker must recognise by
// module (tests/lsan.supp). Closing SDL unloads the driver and leaves those stacks nameless, so
// the driver libraries are pinned in memory for the life of the test program.
void PinGlDrivers() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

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
        if (gWindow && gWindow->flavor() != flavor) gWindow.reset();
    }
    return gWindow.get();
}

void CloseSharedWindow() { gWindow.reset(); }

}  // namespace engine::test
