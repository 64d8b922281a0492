#pragma once
// What the caches in the data folder share (synthesised sounds, GL programs, the glyph atlas):
// one 64-bit hash for content keys and checksums, and writing a file so that a reader - this
// process on another thread, or another instance of the game - sees the old file or the new
// one whole, never half of it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr uint64_t kHashSeed = 1469598103934665603ull;

// FNV-1a over the bytes, continuing from `h`: Hash(b, nb, Hash(a, na)) hashes a then b.
inline uint64_t Hash(const void* data, size_t n, uint64_t h = kHashSeed) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

// A hash of several texts in order: each one's length goes in before it, so ("ab", "c") and
// ("a", "bc") differ.
inline uint64_t HashParts(std::initializer_list<std::string_view> parts, uint64_t h = kHashSeed) {
    for (std::string_view p : parts) {
        const uint64_t n = p.size();
        h = Hash(&n, sizeof n, h);
        h = Hash(p.data(), p.size(), h);
    }
    return h;
}

// Writes the pieces one after the other to a temporary file beside `path` (its name unique to
// this process and thread) and renames it over `path`, creating the folder if need be. False,
// logged under `category` naming `what` and the file, when any step fails; nothing is left
// behind then.
bool WriteFileWhole(const std::filesystem::path& path, std::initializer_list<std::span<const std::byte>> pieces,
                    const char* category, const char* what);

// A cache file's write: as WriteFileWhole, but the saved data comes first. Nothing is written
// while the disk is nearly full (below kMinFreeBytes), and a write that fails for want of space
// removes the oldest files of every cache folder written so far, leaving the room to the save.
bool WriteCacheFile(const std::filesystem::path& path, std::initializer_list<std::span<const std::byte>> pieces,
                    const char* category, const char* what);

// Free space below which caches stop growing: what a save, a recording and the system need.
inline constexpr uint64_t kMinFreeBytes = 64u << 20;
// Whether the filesystem of `dir` (or of its nearest existing parent) has less than
// kMinFreeBytes free. False when that cannot be told.
bool DiskNearlyFull(const std::filesystem::path& dir);
// Tests: replaces the free-space probe (bytes free at a path); an empty function restores it.
void SetFreeSpaceProbe(std::function<uint64_t(const std::filesystem::path&)> probe);

// Reads a cache file whole into `out`, if it is a regular file of at most `maxBytes`. The open
// never blocks (a named pipe or a device in a cache folder is passed over, not waited on) and
// the read never takes more than `maxBytes`. False when the file is missing (`missing` set),
// not a regular file, larger, or unreadable.
bool ReadCacheFile(const std::filesystem::path& path, size_t maxBytes, std::string& out, bool* missing = nullptr);
// Whether `path` is a regular file, found without blocking (for readers that stream).
bool IsRegularCacheFile(const std::filesystem::path& path);

// The bytes of a trivially copyable object or of a vector's elements, for WriteFileWhole.
template <class T>
std::span<const std::byte> BytesOf(const T& value) {
    return std::as_bytes(std::span<const T, 1>(&value, 1));
}
template <class T>
std::span<const std::byte> BytesOf(std::span<const T> values) {
    return std::as_bytes(values);
}

}  // namespace engine
