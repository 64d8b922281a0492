#pragma once
// Mesa's driver keeps a few allocations until exit, which the leak checker must recognise by
// module (tests/lsan.supp). Closing SDL unloads the driver and leaves those stacks nameless, so
// test programs that open GL pin the driver libraries in memory for their whole life.

#include <dlfcn.h>

namespace engine::test {

inline void PinGlDrivers() {
    static const bool pinned = [] {
        for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}

}  // namespace engine::test
