#pragma once
// What every fuzz target shares: a quiet engine over the game's assets, and a scratch folder
// for loaders that read files by path. A target is a function LLVMFuzzerTestOneInput; the
// same source links with libFuzzer (tools/fuzz.sh) or with CorpusMain.cpp, which feeds it the
// seed corpus as an ordinary test.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: no log lines on standard error, silent audio, the source tree's assets.
void Init();

// A folder of this process's own (removed at exit).
const std::string& ScratchDir();

// Writes the input to ScratchDir()/relativePath and returns the full path.
std::string WriteScratch(const std::string& relativePath, const uint8_t* data, size_t size);

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
