/*
 * Writes a file by filling a temporary one in the same folder and renaming it over the target, so
 * the target's name never points at half-written data.
 */
#include "platform/core/CacheFile.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/Log.h"

namespace engine {

bool WriteFileWhole(const std::filesystem::path& path, std::initializer_list<std::span<const std::byte>> pieces,
                    const char* category, const char* what) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not checked: if the folder is missing, opening the temporary file fails and
    // is reported below.
    fs::create_directories(path.parent_path(), ec);
    // Unique per process and thread: two writers of one file never share a temporary one.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid()) + "-" +
           std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (std::span<const std::byte> p : pieces)
            out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
        // Closing flushes the buffer, so the test below also catches a disk that fills up at the
        // last moment.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            LogWarningf(category, "cannot write %s %s", what, tmp.string().c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        LogWarningf(category, "cannot write %s %s", what, path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
