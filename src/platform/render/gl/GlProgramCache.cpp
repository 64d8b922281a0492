#include "platform/render/gl/GlProgramCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/core/Log.h"

namespace engine::gl::ProgramCache {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'F', 'B', 'G', 'L', 'P', 'R', 'G', '1'};
// Far above any program of ours; a length field beyond it is damage, not a program.
constexpr uint64_t kMaxBytes = 16u << 20;

struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t reserved;
    uint64_t size;
    uint64_t checksum;
};

uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

fs::path& dirPath() {
    static fs::path dir;
    return dir;
}

}  // namespace

void SetDirectory(const fs::path& dir) { dirPath() = dir; }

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

uint64_t KeyOf(std::initializer_list<std::string_view> parts) {
    uint64_t h = fnv(kMagic, sizeof kMagic);
    for (std::string_view p : parts) {
        const uint64_t n = p.size();  // the length first, so ("ab", "c") and ("a", "bc") differ
        h = fnv(&n, sizeof n, h);
        h = fnv(p.data(), p.size(), h);
    }
    return h;
}

std::optional<Binary> Read(uint64_t key) {
    const fs::path path = PathFor(key);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // not cached yet
    auto damaged = [&](const char* why) -> std::optional<Binary> {
        LogWarningf("render", "cached program %s is %s; compiling it again", path.string().c_str(), why);
        return std::nullopt;
    };
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("truncated");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key) return damaged("not a program of ours");
    std::error_code ec;
    if (h.size == 0 || h.size > kMaxBytes || fs::file_size(path, ec) != sizeof h + h.size) return damaged("truncated");
    Binary b;
    b.format = h.format;
    b.bytes.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(b.bytes.data()), static_cast<std::streamsize>(h.size)))
        return damaged("truncated");
    if (fnv(b.bytes.data(), b.bytes.size()) != h.checksum) return damaged("damaged");
    return b;
}

bool Write(uint64_t key, const Binary& binary) {
    const fs::path path = PathFor(key);
    if (path.empty() || binary.bytes.empty() || binary.bytes.size() > kMaxBytes) return false;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.format = binary.format;
    h.size = binary.bytes.size();
    h.checksum = fnv(binary.bytes.data(), binary.bytes.size());
    // Written aside and renamed: another instance of the game never reads half a file.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(binary.bytes.data()), static_cast<std::streamsize>(binary.bytes.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            LogWarningf("render", "cannot write the program cache file %s", tmp.string().c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        LogWarningf("render", "cannot write the program cache file %s", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace engine::gl::ProgramCache
