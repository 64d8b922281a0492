#pragma once
// What the caches in the data folder share (synthesised sounds, GL programs, the glyph atlas):
// one 64-bit hash for content keys and checksums, and writing a file so that a reader - this
// process on another thread, or another instance of the game - sees the old file or the new
// one whole, never half of it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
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
