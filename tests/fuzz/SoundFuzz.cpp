// Sound recipes and music files through the clip library, rendered as the game would: the
// parser's limits must keep every accepted file cheap to synthesise.

#include "FuzzSupport.h"

#include <filesystem>

#include "platform/audio/ClipLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    namespace fs = std::filesystem;
    static const bool linked = [] {
        // Music files name the game's instruments: let them resolve from the scratch root.
        std::error_code ec;
        fs::create_directories(fuzz::ScratchDir() + "/sounds", ec);
        fs::create_directory_symlink(std::string(FB_SOURCE_DIR) + "/assets/sounds/instruments",
                                     fuzz::ScratchDir() + "/sounds/instruments", ec);
        return true;
    }();
    (void)linked;
    fuzz::WriteScratch("sounds/fuzz.json", data, size);
    engine::ClipLibrary library(fuzz::ScratchDir() + "/sounds");
    library.Load("fuzz");
    return 0;
}
