/*
 * Converts between RIFF/WAVE bytes and audio clips. DecodeWav walks the chunks, has parseFormat
 * check the format before it accepts sample data, and then builds either a float or a 16-bit clip;
 * LoadWavFile feeds it a file read into memory. In the other direction, WriteWav16 builds the
 * complete file in one buffer before opening the target, and its clip overload only gathers
 * samples for the float version. Failures go through fail, which fills the caller's optional
 * message.
 */
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/FileText.h"

namespace engine {
namespace {

// Little-endian reads, one byte at a time, so neither the host's byte order nor the pointer's
// alignment matters: 34 12 (hex) reads as 0x1234.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Returns false every time, so a check can report and leave in one statement. A null error drops
// the message.
bool fail(std::string* error, const std::string& label, const std::string& what) {
    if (error) *error = label + ": " + what;
    return false;
}

// After parseFormat succeeds, tag is 1 for integer PCM or 3 for float; the extensible tag has been
// resolved by then.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Reads the chunk body at p. The caller has already checked that size bytes are present, so only
// the minimum lengths are tested here.
bool parseFormat(const uint8_t* p, uint32_t size, Format& f, const std::string& label, std::string* error) {
    if (size < 16) return fail(error, label, "fmt chunk is too short (" + std::to_string(size) + " bytes)");
    f.tag = u16(p);
    f.channels = u16(p + 2);
    // A rate too large for int turns negative and is refused by the lower limit below.
    f.rate = static_cast<int>(u32(p + 4));
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == 0xFFFE) {
        if (size < 40) return fail(error, label, "extensible fmt chunk is too short");
        f.tag = u16(p + 24);  // the sub-format GUID starts with the plain format tag
    }
    if (f.tag != 1 && f.tag != 3)
        return fail(error, label, "unsupported sample encoding (format tag " + std::to_string(f.tag) +
                                      "); only PCM and IEEE float are read");
    if (f.channels != 1 && f.channels != 2)
        return fail(error, label, "only mono and stereo are supported (file has " + std::to_string(f.channels) +
                                      " channels)");
    if (f.rate < 1000 || f.rate > 384000)
        return fail(error, label, "implausible sample rate " + std::to_string(f.rate));
    bool okBits = f.tag == 1 ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32) : f.bits == 32;
    if (!okBits)
        return fail(error, label, std::to_string(f.bits) + "-bit " + (f.tag == 1 ? "PCM" : "float") +
                                      " samples are not supported");
    // Samples must be packed without padding, because DecodeWav steps through them by sample size
    // alone: 24-bit stereo needs 6. This also rules out a zero divisor when frames are counted.
    if (f.blockAlign != f.channels * f.bits / 8)
        return fail(error, label, "block align " + std::to_string(f.blockAlign) + " does not match " +
                                      std::to_string(f.channels) + " x " + std::to_string(f.bits) + " bits");
    return true;
}

}  // namespace

ClipPtr DecodeWav(const uint8_t* data, size_t size, std::string clipName, const std::string& label,
                  std::string* error) {
    // The size test comes first so that the comparisons never read past the buffer. The RIFF size
    // field at offset 4 is not consulted.
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        fail(error, label, "not a RIFF/WAVE file");
        return nullptr;
    }
    Format fmt;
    bool haveFmt = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        uint32_t chunkSize = u32(chunk + 4);
        size_t available = size - at - 8;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (chunkSize > available && !isData) {
            fail(error, label, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                                   "' runs past the end of the file");
            return nullptr;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!parseFormat(chunk + 8, chunkSize, fmt, label, error)) return nullptr;
            haveFmt = true;
        } else if (isData) {
            if (!haveFmt) {
                fail(error, label, "data chunk comes before the fmt chunk");
                return nullptr;
            }
            // A truncated file (or a streaming writer's placeholder size) keeps what is there.
            samples = chunk + 8;
            // A declared size of 0xFFFFFFFF with 1000 bytes left gives 1000.
            sampleBytes = std::min<size_t>(chunkSize, available);
            break;
        }
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFmt) {
        fail(error, label, "no fmt chunk");
        return nullptr;
    }
    // Division drops an incomplete last frame: 10 bytes at block align 4 make 2 frames.
    size_t frames = samples ? sampleBytes / static_cast<size_t>(fmt.blockAlign) : 0;
    if (frames == 0) {
        fail(error, label, samples ? "data chunk holds no complete sample frame" : "no data chunk");
        return nullptr;
    }
    size_t count = frames * static_cast<size_t>(fmt.channels);
    if (fmt.tag == 3) {
        std::vector<float> out(count);
        for (size_t i = 0; i < count; ++i) {
            uint32_t bitsValue = u32(samples + 4 * i);
            float v;
            std::memcpy(&v, &bitsValue, sizeof v);
            // NaN and infinity become silence; finite values beyond 1 pass through unchanged.
            out[i] = std::isfinite(v) ? v : 0.0f;
        }
        return AudioClip::FromFloat(std::move(clipName), fmt.channels, fmt.rate, std::move(out));
    }
    std::vector<int16_t> out(count);
    int bytes = fmt.bits / 8;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = samples + i * static_cast<size_t>(bytes);
        switch (bytes) {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            case 1: out[i] = static_cast<int16_t>((static_cast<int>(s[0]) - 128) * 256); break;
            case 2: out[i] = static_cast<int16_t>(u16(s)); break;
            // The top two bytes come last, at offset 1 for 24-bit and 2 for 32-bit. The lower bits
            // are dropped without rounding.
            default: out[i] = static_cast<int16_t>(u16(s + bytes - 2)); break;  // keep the top 16 bits
        }
    }
    return AudioClip::FromInt16(std::move(clipName), fmt.channels, fmt.rate, std::move(out));
}

ClipPtr LoadWavFile(const std::string& path, std::string clipName, std::string* error) {
    // A 16-bit stereo clip of three minutes is 32 MB; sound effects are far smaller.
    std::string bytes, why;
    if (!ReadFileText(path, 64u << 20, bytes, why)) {
        // This matches ReadFileText's message word for word; if the wording changes there, the
        // else branch passes the new text on as it is.
        if (why == path + ": cannot be read") fail(error, path, "cannot be opened");
        else if (error) *error = why;
        return nullptr;
    }
    return DecodeWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), std::move(clipName), path, error);
}

bool WriteWav16(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate,
                std::string* error) {
    std::vector<int16_t> pcm = FloatToInt16(interleaved);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    // 44 is the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data header. The helpers
    // below advance p without a bounds check, so what they write must add up to exactly this size.
    std::vector<uint8_t> out(44 + dataBytes);
    uint8_t* p = out.data();
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    };
    auto tag = [&](const char* t) {
        std::memcpy(p, t, 4);
        p += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 plus the data.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 176400.
    put32(static_cast<uint32_t>(sampleRate * channels * 2));
    put16(static_cast<uint16_t>(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (int16_t s : pcm) put16(static_cast<uint16_t>(s));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(error, path, "cannot be written");
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that it runs even after a short write, and its result counts because
    // buffered bytes may fail only when flushed.
    ok = std::fclose(f) == 0 && ok;
    return ok || fail(error, path, "write failed");
}

bool WriteWav16(const std::string& path, const AudioClip& clip, std::string* error) {
    std::vector<float> pcm(clip.frames() * static_cast<size_t>(clip.channels()));
    for (size_t f = 0; f < clip.frames(); ++f)
        for (int c = 0; c < clip.channels(); ++c) pcm[f * static_cast<size_t>(clip.channels()) + static_cast<size_t>(c)] = clip.Sample(f, c);
    return WriteWav16(path, pcm, clip.channels(), clip.frequency(), error);
}

}  // namespace engine
