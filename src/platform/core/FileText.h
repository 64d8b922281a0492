#pragma once
// Reading a data file whole, with a size cap. Every loader of outside input (scenes, templates,
// sounds, animations, texts, automation scripts) reads through this, so a huge, endless or
// special file (a folder, /dev/zero, a pipe that never ends) costs at most `maxBytes` of memory
// and is reported instead of being read without limit.

#include <cstddef>
#include <string>

namespace engine {

// The cap the JSON loaders and the automation scripts share.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads the file at `path` into `out`. False, with `error` naming the path and the fault
// ("cannot be read", "is a folder", "is larger than N bytes"), when it cannot be read whole.
bool ReadFileText(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
