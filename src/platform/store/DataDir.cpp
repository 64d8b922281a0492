/*
 * Picks the data folder by trying sources in turn: an explicit choice, the environment, then the
 * password database; an empty path means none was usable.
 */
#include "platform/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr const char* kAppFolder = "freezebrawl";

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also yields 0, so found is checked too; the returned path copies
    // pw_dir before buffer is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // Relative values are invalid by the XDG base-directory rules and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / kAppFolder;
    std::filesystem::path home = homeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / kAppFolder;
}

std::filesystem::path ResolveDataDir(std::string_view chosen) {
    // A relative choice is kept as given, unlike relative environment values.
    if (!chosen.empty()) return std::filesystem::path(chosen);
    return DefaultDataDir();
}

}  // namespace engine
