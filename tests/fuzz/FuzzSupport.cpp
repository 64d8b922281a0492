/*
 * Prepares the process for fuzz targets and gives them files on disk to load. Init sets the
 * environment and the asset root, and ScratchDir creates a folder on first use, which WriteScratch
 * fills.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace fuzz {
namespace fs = std::filesystem;

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    // The final 0 keeps a value that is already set, so a run can still choose its own drivers.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("FB_FUZZ_LOG")) engine::SetLogToStderr(false);
    engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
}

const std::string& ScratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        // The process id keeps parallel runs out of each other's folders.
        fs::path d = base / ("fb-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d, ec);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(ScratchDir(), e);
        });
        return new std::string(d.string());
    }();
    return *dir;
}

std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size) {
    fs::path p = fs::path(ScratchDir()) / relativePath;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
    return p.string();
}

}  // namespace fuzz
