/*
 * Stores each program binary in its own file, a fixed header followed by the driver's bytes, and
 * hands it back only when every header field and the checksum agree. Write and Read both find the
 * file through PathFor, so an unset folder turns both into quiet no-ops. The folder, the refusal
 * flag and the use count are shared by the whole process.
 */
#include "platform/render/gl/GlProgramCache.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"

namespace engine::gl::ProgramCache {
namespace {

namespace fs = std::filesystem;

// Also seeds KeyOf, so changing it renames every entry as well as invalidating old files.
constexpr char kMagic[8] = {'F', 'B', 'G', 'L', 'P', 'R', 'G', '1'};
// Far above any program of ours; a length field beyond it is damage, not a program.
constexpr uint64_t kMaxBytes = 16u << 20;

// Copied to and from disk as raw bytes, so field order and sizes are the file format. The fields
// add up to 40 bytes: a 1000-byte program makes a 1040-byte file.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t reserved;
    uint64_t size;
    uint64_t checksum;
};


fs::path& dirPath() {
    static fs::path dir;
    return dir;
}

}  // namespace

namespace {
std::atomic<bool> gRefusalSaid{false};
}

void SetDirectory(const fs::path& dir) {
    dirPath() = dir;
    gRefusalSaid = false;
}

// exchange returns the earlier value, so only the first call after a reset sees false and reports
// true.
bool FirstRefusal() { return !gRefusalSaid.exchange(true); }

namespace {
uint64_t gUsed = 0;
}
uint64_t Used() { return gUsed; }
void CountUse() { ++gUsed; }

fs::path PathFor(uint64_t key) {
    if (dirPath().empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.glprog", static_cast<unsigned long long>(key));
    return dirPath() / name;
}

uint64_t KeyOf(std::initializer_list<std::string_view> parts) { return HashParts(parts, Hash(kMagic, sizeof kMagic)); }

std::optional<Binary> Read(uint64_t key) {
    const fs::path path = PathFor(key);
    if (path.empty()) return std::nullopt;
    std::string bytes;
    bool missing = false;
    if (!ReadCacheFile(path, sizeof(Header) + kMaxBytes, bytes, &missing) && missing) return std::nullopt;  // not cached yet
    auto damaged = [&](const char* why) -> std::optional<Binary> {
        LogWarningf("render", "cached program %s is %s; compiling it again", path.string().c_str(), why);
        return std::nullopt;
    };
    Header h{};
    if (bytes.size() < sizeof h) return damaged("truncated or not a file");
    std::memcpy(&h, bytes.data(), sizeof h);
    // The key is checked inside the file too, so one copied under another key's name is turned
    // down.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key) return damaged("not a program of ours");
    // The size is bounded before it is added to the header's, so the sum cannot wrap.
    if (h.size == 0 || h.size > kMaxBytes || bytes.size() != sizeof h + h.size) return damaged("truncated");
    Binary b;
    b.format = h.format;
    b.bytes.assign(bytes.begin() + sizeof h, bytes.end());
    if (Hash(b.bytes.data(), b.bytes.size()) != h.checksum) return damaged("damaged");
    // After the checksum, the fields one by one: a format the driver never names is a forgery.
    if (h.format == 0 || h.reserved != 0) return damaged("not a program of ours");
    return b;
}

bool Write(uint64_t key, const Binary& binary) {
    const fs::path path = PathFor(key);
    if (path.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBytes) return false;
    // Zeroing leaves reserved at 0, which Read insists on.
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.format = binary.format;
    h.size = binary.bytes.size();
    h.checksum = Hash(binary.bytes.data(), binary.bytes.size());
    return WriteCacheFile(path, {BytesOf(h), BytesOf(std::span<const uint8_t>(binary.bytes))}, "render",
                          "the program cache file");
}

}  // namespace engine::gl::ProgramCache
