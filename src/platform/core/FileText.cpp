/*
 * Loads a whole file into a string in binary form, checking the cap before each piece is added. On
 * failure the output is left empty and the error text is set.
 */
#include "platform/core/FileText.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace engine {

bool ReadFileText(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    std::error_code ec;
    // The error_code overload does not throw; a missing path gives false and is reported by the
    // open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    // Read in pieces rather than trusting the size the file claims: devices and pipes claim none.
    char buffer[64 * 1024];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        if (n > 0) {
            // Checked before appending, so a file of exactly maxBytes still passes.
            if (out.size() + n > maxBytes) {
                out.clear();
                error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
                return false;
            }
            out.append(buffer, n);
        }
        // A short read means either the end or a fault; ferror below tells them apart.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(f.get())) {
        out.clear();
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

}  // namespace engine
