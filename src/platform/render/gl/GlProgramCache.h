#pragma once
// Private to the GL backend: linked programs kept on disk between runs as the driver's own
// program binaries, so that a later launch hands the driver its finished program instead of
// compiling GLSL again (less start-up time, and none of the compiler's memory). One file per
// program ("<16 hex digits>.glprog") in a folder of the data folder, keyed by the driver (its
// renderer and version strings) and the program's full source; the file carries a checksum.
// Whatever does not load - a damaged file, a binary of an updated driver - is compiled from
// source and written again.
//
// Main thread only, like all GL work.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl::ProgramCache {

struct Binary {
    uint32_t format = 0;  // the driver's binary format
    std::vector<uint8_t> bytes;
};

// The folder; empty (the default) keeps nothing on disk. Created on the first write.
void SetDirectory(const std::filesystem::path& dir);
std::filesystem::path PathFor(uint64_t key);

uint64_t KeyOf(std::initializer_list<std::string_view> parts);
// The binary stored for the key when its file is there and whole.
std::optional<Binary> Read(uint64_t key);
// False (logged) when it cannot be written; the program works all the same.
bool Write(uint64_t key, const Binary& binary);

// Programs the driver took from a stored binary, in this process so far (tests, benchmarks).
uint64_t Used();
void CountUse();
// True the first time since SetDirectory that the driver refused a cached program (it is said
// once: a driver that refuses one refuses them all).
bool FirstRefusal();

}  // namespace engine::gl::ProgramCache
