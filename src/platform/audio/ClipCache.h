#pragma once
// Rendered clips kept on disk between runs, so that a second launch renders no sound. One
// file per content key ("<16 hex digits>.clip") in a folder of the data folder; the file
// carries its key, shape and a checksum of the samples, and anything that does not match to
// the byte - a truncated write, a damaged disk, a file of another synthesiser version - is
// ignored and rendered (and written) again, never played.
//
// Thread-safe: renders on worker threads read and write here. Files are written to a
// temporary name and renamed, so a reader never sees half a file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/audio/ClipRender.h"

namespace engine::ClipCache {

// The folder of cached clips; empty (the default) keeps nothing on disk. Created on the
// first write.
void SetDirectory(const std::filesystem::path& dir);
std::filesystem::path Directory();
std::filesystem::path PathFor(uint64_t key);

// The clip of that key when a sound file for it is there and whole; nullopt otherwise (a
// damaged file is logged once when found).
std::optional<RenderedClip> Read(uint64_t key, const ClipRender::Shape& shape);
// The sample frames of the clip of that key when a file for it is there with a header that
// matches and the length it declares; its samples are not read (nor checked: Read does that).
std::optional<size_t> Peek(uint64_t key, const ClipRender::Shape& shape);
// The samples of a cached clip read in order from its file, for a long clip played without
// holding it in memory. Opened only when the whole file checks out (one pass over it), so a
// damaged file is never played; the file is not expected to change while it plays (it is
// only ever replaced by a rename, which leaves the open one as it was).
class Stream {
public:
    static std::unique_ptr<Stream> Open(uint64_t key, const ClipRender::Shape& shape);
    size_t samples() const { return samples_; }  // interleaved, in all
    // Up to `count` samples from where the last read ended; fewer at the end.
    size_t Read(int16_t* out, size_t count);
    void Rewind();

private:
    std::ifstream in_;
    size_t samples_ = 0, position_ = 0;
};

// False (logged) when the file cannot be written; the clip plays all the same.
bool Write(uint64_t key, const ClipRender::Shape& shape, const RenderedClip& clip);

}  // namespace engine::ClipCache
