#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/data/ProjectSettings.h"

// Leaks of system libraries that live until exit; the sanitizer build reads this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libdbus\n";
}

int main(int argc, char** argv) {
    // No sound card and no display on test machines: silent OpenAL, offscreen GL. A value set
    // by the caller wins, and so does an OpenAL configuration file (tests that record through
    // OpenAL's wave driver run children with one).
    if (!std::getenv("ALSOFT_CONF")) setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("FB_TEST_LOG")) engine::SetLogToStderr(false);
    // The game's layer names, as every run of the program starts with.
    engine::ProjectSettings::Apply();
    return RUN_ALL_TESTS();
}
