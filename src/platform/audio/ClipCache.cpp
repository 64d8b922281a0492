/*
 * Keeps each rendered clip as one file, a header followed by raw 16-bit samples, and gives it back
 * only when the header agrees with the key and shape asked for. Write fills in the header. Peek
 * tests it and the file length alone, Read loads the whole file and also verifies the checksum,
 * and Stream::Open starts from Peek, then sums the samples block by block before handing out a
 * stream. All of them find the file through PathFor, which takes the folder under its lock.
 */
#include "platform/audio/ClipCache.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>


#include "platform/core/CacheFile.h"
#include "platform/core/Log.h"

namespace engine::ClipCache {
namespace fs = std::filesystem;
namespace {

constexpr char kMagic[8] = {'F', 'B', 'C', 'L', 'I', 'P', '0', '1'};
// Ten minutes of stereo at 48 kHz: anything longer is not a clip of ours.
constexpr uint64_t kMaxSamples = 10ull * 60 * 48000 * 2;

// The header, in the machine's byte order (a file from a machine of the other order fails the
// magic-and-version check and is rendered again).
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t channels;
    uint64_t key;
    uint32_t frequency;
    uint32_t limited;
    uint64_t samples;
    float peak;
    // Takes the four bytes that would otherwise be padding before checksum. Write leaves it zero
    // and Read refuses any other value.
    uint32_t reserved;
    uint64_t checksum;
};
// The struct goes to disk as it lies in memory, so its size is part of the format:
// 8+4+4+8+4+4+8+4+4+8 = 56 with no padding, and the samples start at byte 56.
static_assert(sizeof(Header) == 56);

// A local static is built on the first call, so the lock and the path exist even for a caller that
// runs during static initialisation.
std::mutex& dirMutex() {
    static std::mutex m;
    return m;
}
fs::path& dirPath() {
    static fs::path p;
    return p;
}

uint64_t checksum(const std::vector<int16_t>& samples) { return Hash(samples.data(), samples.size() * sizeof(int16_t)); }

}  // namespace

void SetDirectory(const fs::path& dir) {
    std::lock_guard lock(dirMutex());
    dirPath() = dir;
}

fs::path Directory() {
    std::lock_guard lock(dirMutex());
    return dirPath();
}

// An empty path means that no folder is set, and callers take it as "no cache". The key is padded
// to 16 digits: 255 gives "00000000000000ff.clip".
fs::path PathFor(uint64_t key) {
    fs::path dir = Directory();
    if (dir.empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
    return dir / name;
}

std::optional<size_t> Peek(uint64_t key, const ClipRender::Shape& shape) {
    fs::path path = PathFor(key);
    // A pipe or a device in the folder is passed over, never opened for a blocking read.
    if (path.empty() || !IsRegularCacheFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    Header h{};
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h)) return std::nullopt;
    // The order matters: channels is known to be non-zero before it divides samples, and samples
    // is capped before it is multiplied into a byte count below.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kSynthVersion || h.key != key ||
        static_cast<int>(h.channels) != shape.channels || static_cast<int>(h.frequency) != shape.frequency ||
        h.channels == 0 || h.samples == 0 || h.samples > kMaxSamples || h.samples % h.channels != 0 ||
        (shape.frames != 0 && h.samples != shape.frames * h.channels))
        return std::nullopt;
    std::error_code ec;
    // The length must match exactly: 88200 samples need 56 + 176400 = 176456 bytes. On an error
    // file_size returns the largest value, which cannot match either.
    if (fs::file_size(path, ec) != sizeof h + h.samples * sizeof(int16_t)) return std::nullopt;
    return h.samples / h.channels;
}

std::optional<RenderedClip> Read(uint64_t key, const ClipRender::Shape& shape) {
    fs::path path = PathFor(key);
    if (path.empty()) return std::nullopt;
    std::string bytes;
    bool missing = false;
    if (!ReadCacheFile(path, sizeof(Header) + kMaxSamples * sizeof(int16_t), bytes, &missing) && missing)
        return std::nullopt;  // not cached yet
    auto damaged = [&](const char* why) -> std::optional<RenderedClip> {
        LogWarningf("audio", "cached sound %s is %s; rendering it again", path.string().c_str(), why);
        return std::nullopt;
    };
    Header h{};
    if (bytes.size() < sizeof h) return damaged("truncated or not a file");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kSynthVersion || h.key != key)
        return damaged("not a clip of this version");
    if (static_cast<int>(h.channels) != shape.channels || static_cast<int>(h.frequency) != shape.frequency ||
        h.channels == 0 || h.samples == 0 || h.samples > kMaxSamples || h.samples % h.channels != 0 ||
        (shape.frames != 0 && h.samples != shape.frames * h.channels))
        return damaged("of another shape");
    // This also bounds the memcpy below, which takes h.samples values out of bytes without a
    // further check.
    if (bytes.size() != sizeof h + h.samples * sizeof(int16_t)) return damaged("truncated");
    RenderedClip clip;
    clip.samples.resize(h.samples);
    std::memcpy(clip.samples.data(), bytes.data() + sizeof h, h.samples * sizeof(int16_t));
    // The sum covers the samples but not the header, so the header fields not compared so far get
    // their own range checks next.
    if (checksum(clip.samples) != h.checksum) return damaged("damaged");
    // After the checksum, each field: a peak is a level (before the limiter), limiting a yes or a no.
    if (!std::isfinite(h.peak) || h.peak < 0 || h.peak > 1e6f || h.limited > 1 || h.reserved != 0)
        return damaged("not a clip of ours");
    clip.info.peak = h.peak;
    clip.info.limited = h.limited != 0;
    return clip;
}

std::unique_ptr<Stream> Stream::Open(uint64_t key, const ClipRender::Shape& shape) {
    const std::optional<size_t> frames = Peek(key, shape);
    if (!frames) return nullptr;
    auto s = std::make_unique<Stream>();
    s->in_.open(PathFor(key), std::ios::binary);  // Peek found a regular file
    // Peek returns only the frame count, so the header is read again for its checksum. That also
    // leaves the file at the first sample.
    Header h{};
    if (!s->in_ || !s->in_.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
    s->samples_ = *frames * static_cast<size_t>(shape.channels);
    // The checksum, over the samples as the file holds them, a block at a time.
    uint64_t sum = kHashSeed;
    std::vector<int16_t> block(32768);
    for (size_t left = s->samples_; left > 0;) {
        const size_t n = std::min(left, block.size());
        if (!s->in_.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(n * sizeof(int16_t))))
            return nullptr;
        // Each block's result seeds the next, so that the total can be compared with the sum Write
        // took over all samples in one call.
        sum = Hash(block.data(), n * sizeof(int16_t), sum);
        left -= n;
    }
    if (sum != h.checksum) {
        LogWarningf("audio", "cached sound %s is damaged; rendering it again", PathFor(key).string().c_str());
        return nullptr;
    }
    // The pass above ended at the last sample; playback has to start from the first.
    s->Rewind();
    return s;
}

size_t Stream::Read(int16_t* out, size_t count) {
    // Capped by what is left: with 100 samples to go, a request for 256 gives 100 and the next one
    // 0.
    const size_t n = std::min(count, samples_ - position_);
    if (n == 0) return 0;
    if (!in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n * sizeof(int16_t)))) {
        // The file went away under us: what was read stands, the rest is silence.
        const size_t got = static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0)) / sizeof(int16_t);
        std::fill(out + got, out + n, int16_t{0});
        in_.clear();
    }
    // Samples filled with silence count as well, so the stream still ends after samples_ values.
    position_ += n;
    return n;
}

void Stream::Rewind() {
    // Clear comes first because seekg does nothing while the stream is in a failed state.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(sizeof(Header)));
    position_ = 0;
}

bool Write(uint64_t key, const ClipRender::Shape& shape, const RenderedClip& clip) {
    fs::path path = PathFor(key);
    // An empty clip is not stored, since Peek and Read refuse a header with zero samples.
    if (path.empty() || clip.samples.empty()) return false;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Zeroing the header sets reserved, which Read requires to be 0.
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kSynthVersion;
    h.channels = static_cast<uint32_t>(shape.channels);
    h.key = key;
    h.frequency = static_cast<uint32_t>(shape.frequency);
    h.limited = clip.info.limited ? 1 : 0;
    h.samples = clip.samples.size();
    h.peak = clip.info.peak;
    h.checksum = checksum(clip.samples);
    return WriteCacheFile(path, {BytesOf(h), BytesOf(std::span<const int16_t>(clip.samples))}, "audio",
                          "the sound cache file");
}

}  // namespace engine::ClipCache
