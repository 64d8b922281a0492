/*
 * Checks WAV decoding, 16-bit writing and the error texts of both, mostly on files assembled byte
 * by byte in memory. WavBytes::Make builds a complete file, some tests then cut it or overwrite
 * bytes, and decode passes the result to DecodeWav. With a plain fmt chunk the layout is fixed:
 * RIFF header at 0, LIST chunk at 12, fmt chunk at 24, data chunk at 48, samples from 56. The
 * patches further down use offsets into that layout, so a change to Make must be carried over to
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/audio/WavFile.h"

namespace engine {
namespace {

// A WAVE file in memory, chunk by chunk.
struct WavBytes {
    std::vector<uint8_t> b;
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    }
    void u16(uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    // Low byte first, as RIFF requires: 40 is stored as 28 00 00 00 in hex.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    // The format tag is 1 for PCM and 3 for IEEE float, and data holds raw sample bytes. Arguments
    // are not checked, so a test can ask for zero channels or 12 bits and get a header built
    // around that value.
    static WavBytes Make(uint16_t tag, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         bool extensible = false) {
        WavBytes w;
        w.tag("RIFF");
        w.u32(0);  // patched below
        w.tag("WAVE");
        // The size field says 3 but four bytes follow, so a reader that skips by the size alone
        // would look for the fmt chunk one byte too early.
        w.tag("LIST");  // an unrelated chunk of odd size, padded, comes first
        w.u32(3);
        for (uint8_t c : {'a', 'b', 'c', '\0'}) w.b.push_back(c);
        w.tag("fmt ");
        // 40 is the basic 16 bytes, a 2-byte extension size and the 22 bytes it announces: 2 for
        // valid bits, 4 for the speaker mask, 16 for the sub-format GUID.
        w.u32(extensible ? 40 : 16);
        // 0xFFFE marks the extensible form, where the real format tag moves into the sub-format.
        w.u16(extensible ? 0xFFFE : tag);
        w.u16(uint16_t(channels));
        w.u32(uint32_t(rate));
        w.u32(uint32_t(rate * channels * bits / 8));
        w.u16(uint16_t(channels * bits / 8));
        w.u16(uint16_t(bits));
        if (extensible) {
            w.u16(22);
            w.u16(uint16_t(bits));
            // Speaker mask: 3 is front left plus front right, 4 is front centre.
            w.u32(channels == 2 ? 3 : 4);
            w.u16(tag);  // sub-format GUID, first two bytes
            for (int i = 0; i < 14; ++i) w.b.push_back(0);
        }
        w.tag("data");
        w.u32(uint32_t(data.size()));
        for (uint8_t v : data) w.b.push_back(v);
        // The RIFF size leaves out the tag and the size field itself, hence the 8.
        uint32_t riff = uint32_t(w.b.size() - 8);
        std::memcpy(w.b.data() + 4, &riff, 4);
        return w;
    }
};

// The label "test.wav" comes back as the prefix of each error text, which the malformed-file test
// compares in full.
ClipPtr decode(const std::vector<uint8_t>& b, std::string* error) {
    return DecodeWav(b.data(), b.size(), "clip", "test.wav", error);
}

TEST(Wav, Reads8And16BitAndFloat) {
    std::string error;
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
    ClipPtr c8 = decode(WavBytes::Make(1, 1, 8000, 8, {0, 128, 255, 192}).b, &error);
    ASSERT_TRUE(c8) << error;
    EXPECT_EQ(c8->frames(), 4u);
    EXPECT_FLOAT_EQ(c8->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(c8->Sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(c8->Sample(3, 0), 0.5f);
    EXPECT_FLOAT_EQ(c8->length(), 4.0f / 8000);

    // Two interleaved frames, low byte first: 0x4000 is 16384 / 32768 = 0.5 on the left and 0xC000
    // is -0.5 on the right; 0x8000 is exactly -1.
    ClipPtr c16 = decode(WavBytes::Make(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}).b, &error);
    ASSERT_TRUE(c16) << error;
    EXPECT_EQ(c16->channels(), 2);
    EXPECT_EQ(c16->frames(), 2u);
    EXPECT_FLOAT_EQ(c16->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(c16->Sample(0, 1), -0.5f);
    EXPECT_FLOAT_EQ(c16->Sample(1, 1), -1.0f);

    float f[3] = {0.25f, -0.75f, NAN};
    std::vector<uint8_t> fb(reinterpret_cast<uint8_t*>(f), reinterpret_cast<uint8_t*>(f) + sizeof f);
    // Goes through the extensible header, so the float format must be found in the sub-format.
    ClipPtr cf = decode(WavBytes::Make(3, 1, 48000, 32, fb, true).b, &error);
    ASSERT_TRUE(cf) << error;
    EXPECT_EQ(cf->format(), SampleFormat::Float32);
    EXPECT_FLOAT_EQ(cf->Sample(1, 0), -0.75f);
    EXPECT_FLOAT_EQ(cf->Sample(2, 0), 0.0f);  // a NaN sample is silenced
}

TEST(Wav, TruncatedDataKeepsWholeFrames) {
    auto w = WavBytes::Make(1, 2, 8000, 16, std::vector<uint8_t>(400, 0));
    w.b.resize(w.b.size() - 201);  // the data chunk says 400 bytes; 199 remain
    std::string error;
    ClipPtr c = decode(w.b, &error);
    ASSERT_TRUE(c) << error;
    // A stereo 16-bit frame takes 4 bytes: 199 / 4 is 49 frames, and the last 3 bytes are dropped.
    EXPECT_EQ(c->frames(), 49u);
}

TEST(Wav, WriteThenReadKeepsTheSamples) {
    std::vector<float> pcm = {0.0f, 0.5f, -0.5f, 0.999f, -1.0f, 0.25f};
    std::string path = (std::filesystem::path(FB_TEST_BINARY_DIR) / "roundtrip.wav").string();
    std::string error;
    ASSERT_TRUE(WriteWav16(path, pcm, 2, 11025, &error)) << error;
    ClipPtr c = LoadWavFile(path, "rt", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 11025);
    ASSERT_EQ(c->frames(), 3u);
    // Sample takes frame, then channel, so i = 3 reads frame 1, channel 1. The tolerance is about
    // two 16-bit steps, which leaves room for rounding in the conversion.
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_NEAR(c->Sample(i / 2, int(i % 2)), pcm[i], 1.0f / 16000) << i;
    EXPECT_FALSE(WriteWav16("/nonexistent-dir/x.wav", pcm, 2, 11025, &error));
    EXPECT_EQ(error, "/nonexistent-dir/x.wav: cannot be written");
}

struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
};

// Several files have more than one fault. The six-channel file also has no samples, and the
// expected text settles that the format is reported first.
std::vector<Malformed> malformedFiles() {
    std::vector<Malformed> m;
    m.push_back({"empty", {}, "not a RIFF/WAVE file"});
    m.push_back({"not wave", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"});
    auto w = WavBytes::Make(1, 1, 8000, 16, {1, 2});
    m.push_back({"header only", std::vector<uint8_t>(w.b.begin(), w.b.begin() + 12), "no fmt chunk"});
    // An empty data chunk is enough here because the header is refused before samples matter.
    m.push_back({"six channels", WavBytes::Make(1, 6, 8000, 16, {}).b,
                 "only mono and stereo are supported (file has 6 channels)"});
    m.push_back({"zero channels", WavBytes::Make(1, 0, 8000, 16, {}).b,
                 "only mono and stereo are supported (file has 0 channels)"});
    m.push_back({"adpcm", WavBytes::Make(2, 1, 8000, 4, {}).b,
                 "unsupported sample encoding (format tag 2); only PCM and IEEE float are read"});
    m.push_back({"12-bit", WavBytes::Make(1, 1, 8000, 12, {}).b, "12-bit PCM samples are not supported"});
    m.push_back({"zero rate", WavBytes::Make(1, 1, 0, 16, {}).b, "implausible sample rate 0"});
    m.push_back({"no samples", WavBytes::Make(1, 1, 8000, 16, {}).b, "data chunk holds no complete sample frame"});
    m.push_back({"half a frame", WavBytes::Make(1, 2, 8000, 16, {1, 2}).b, "data chunk holds no complete sample frame"});
    auto badAlign = WavBytes::Make(1, 1, 8000, 16, {1, 2});
    badAlign.b[12 + 12 + 8 + 12] = 3;  // fmt block align
    m.push_back({"bad block align", badAlign.b, "block align 3 does not match 1 x 16 bits"});
    auto huge = WavBytes::Make(1, 1, 8000, 16, {1, 2});
    // Stored low byte first, this makes the size 0x7FFFFFFF, far beyond the few dozen bytes
    // present.
    huge.b[12 + 4] = 0xFF, huge.b[12 + 5] = 0xFF, huge.b[12 + 6] = 0xFF, huge.b[12 + 7] = 0x7F;  // LIST size
    m.push_back({"chunk past the end", huge.b, "chunk 'LIST' runs past the end of the file"});
    auto shortFmt = WavBytes::Make(1, 1, 8000, 16, {1, 2});
    shortFmt.b[12 + 12 + 4] = 8;
    m.push_back({"short fmt", shortFmt.b, "fmt chunk is too short (8 bytes)"});
    // Built by hand because Make puts fmt ahead of data.
    WavBytes dataFirst;
    dataFirst.tag("RIFF"), dataFirst.u32(20), dataFirst.tag("WAVE"), dataFirst.tag("data"), dataFirst.u32(2),
        dataFirst.u16(0);
    m.push_back({"data before fmt", dataFirst.b, "data chunk comes before the fmt chunk"});
    return m;
}

TEST(Wav, MalformedFilesGiveClearMessages) {
    for (const Malformed& m : malformedFiles()) {
        std::string error;
        EXPECT_FALSE(decode(m.bytes, &error)) << m.what;
        EXPECT_EQ(error, std::string("test.wav: ") + m.message) << m.what;
    }
    std::string error;
    EXPECT_FALSE(LoadWavFile("/no/such/file.wav", "x", &error));
    EXPECT_EQ(error, "/no/such/file.wav: cannot be opened");
}

TEST(Wav, EveryTruncationOrCorruptionOfAFileIsSurvived) {
    auto good = WavBytes::Make(1, 2, 8000, 16, std::vector<uint8_t>(64, 7)).b;
    // Runs from the empty file up to the complete one, so cuts fall inside tags, size fields and
    // samples alike.
    for (size_t n = 0; n <= good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error;
        ClipPtr c = decode(cut, &error);
        EXPECT_TRUE(c || !error.empty()) << n;
    }
    // The header takes 56 bytes, so 60 covers it and the first stereo frame.
    for (size_t i = 0; i < 60; ++i)
        for (uint8_t v : {uint8_t(0), uint8_t(0xFF), uint8_t(0x80)}) {
            auto bad = good;
            bad[i] = v;
            std::string error;
            ClipPtr c = decode(bad, &error);
            // Either outcome passes, since a changed sample byte still decodes; what may not
            // happen is a null clip without a message.
            EXPECT_TRUE(c || !error.empty()) << i;
        }
}

}  // namespace
}  // namespace engine
