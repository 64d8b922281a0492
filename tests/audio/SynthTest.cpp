/*
 * Renders small recipes and scores into sample buffers and measures the sound instead of comparing
 * it with stored audio: length, pitch by counting zero crossings, loudness by RMS or peak. Recipes
 * are written as JSON and go through the real parser, so a parser failure shows up here as well.
 * The sequencer tests share one score, kLoop, and each edits its own parsed copy. Many use a low
 * sample rate, so the sample indexes in the checks hold only for the rate in that recipe.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Dsp.h"
#include "platform/audio/Sequencer.h"
#include "platform/audio/SoundAssetParser.h"
#include "platform/audio/Synth.h"

namespace engine {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a parse
// error the test goes on with whatever was filled in, so the first failure is the one to read.
SoundRecipe parse(const std::string& json) {
    SoundAsset a;
    std::string error;
    EXPECT_TRUE(ParseSoundAsset(json, "test.json", a, &error)) << error;
    return a.recipe;
}

// Upward zero crossings per second over [from, to) seconds of a mono buffer.
float pitchOf(const std::vector<float>& s, int rate, float from, float to) {
    // Starts one past the window's first sample because each step looks back at the previous one.
    size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
    int n = 0;
    for (size_t i = a + 1; i < b && i < s.size(); ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    // Divides by the requested window even if the buffer ended sooner, so keep windows inside the
    // sound. One crossing more or less shifts a 0.1 s window by 10 Hz, which is why the tolerances
    // are wide.
    return n / (to - from);
}

// Covers [a, b) by raw index, so interleaved stereo needs doubled positions. The caller must keep
// a < b and b within the buffer.
float rms(const std::vector<float>& s, size_t a, size_t b) {
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(b - a)));
}

TEST(Synth, LengthIsLayerEndsUnlessFixed) {
    SoundRecipe r = parse(R"({"layers": [
        {"wave": "sine", "freq": 440, "envelope": {"attack": 0.01, "decay": 0.2, "release": 0.05}},
        {"wave": "square", "freq": 220, "start": 0.3, "length": 0.1, "envelope": {"sustain": 0.5, "release": 0.1}}]})");
    // Second layer: starts 0.3, gate 0.1, release 0.1 -> ends at 0.5 s.
    ClipPtr clip = SynthesizeClip("len", r);
    EXPECT_NEAR(clip->length(), 0.5f, 0.002f);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);

    // A fixed duration replaces the computed 0.5 s and pads the clip here. The tolerance shrinks
    // to one sample, as no envelope is involved.
    r.duration = 1.25f;
    EXPECT_NEAR(SynthesizeClip("fixed", r)->length(), 1.25f, 1.0f / 44100);
}

TEST(Synth, PitchSweepGlidesBetweenItsEnds) {
    SoundRecipe r = parse(R"({"sampleRate": 8000, "layers": [{"wave": "sine",
        "freq": {"from": 800, "to": 200, "time": 1.0, "curve": "linear"},
        "length": 1.5, "envelope": {"attack": 0, "sustain": 1, "release": 0}}]})");
    auto s = RenderRecipe(r);
    // The sweep follows 800 - 600t, so each window should read the pitch at its middle: 770 Hz at
    // 0.05 s and 500 Hz at 0.5 s. After 1 s it must hold 200 Hz and not glide on.
    EXPECT_NEAR(pitchOf(s, 8000, 0.0f, 0.1f), 770.0f, 20.0f);
    EXPECT_NEAR(pitchOf(s, 8000, 0.45f, 0.55f), 500.0f, 20.0f);
    EXPECT_NEAR(pitchOf(s, 8000, 1.1f, 1.4f), 200.0f, 10.0f);
}

TEST(Synth, EnvelopeShapesLoudness) {
    SoundRecipe r = parse(R"({"sampleRate": 8000, "layers": [{"wave": "square", "freq": 500, "length": 0.6,
        "envelope": {"attack": 0.1, "hold": 0.05, "decay": 0.2, "sustain": 0.5, "release": 0.2, "curve": 1}}]})");
    auto s = RenderRecipe(r);
    // The gate of 0.6 s covers attack, hold, decay and sustain; the release of 0.2 s is added
    // after it, giving 6400 samples.
    ASSERT_NEAR(s.size(), 0.8 * 8000, 2);
    // Levels relative to the held peak: attack ramp, hold, decay to half, release to nothing.
    float peak = rms(s, 820, 1180);
    // At 8000 Hz the attack ends at sample 800, the hold at 1200, the decay at 2800, the gate at
    // 4800 and the release at 6400, and each window lies inside one stage. A straight ramp over
    // the first quarter of the attack has an RMS of 0.25 / sqrt(3), about 0.14, hence the limit of
    // 0.2.
    float early = rms(s, 0, 200) / peak, sustain = rms(s, 3200, 4600) / peak, tail = rms(s, 6300, 6390) / peak;
    // The other checks are ratios and would also pass for a very faint sound, so the level itself
    // is checked here.
    EXPECT_GT(peak, 0.7f);
    EXPECT_LT(early, 0.2f);
    EXPECT_NEAR(sustain, 0.5f, 0.03f);
    EXPECT_LT(tail, 0.1f);
    EXPECT_LE(dsp::Peak(s), 1.0f);
}

TEST(Synth, LowPassRemovesHighs) {
    const char* base = R"({"sampleRate": 16000, "duration": 0.5, "layers": [{"wave": "noise", "length": 0.5,
        "envelope": {"attack": 0, "sustain": 1, "release": 0} %s}]})";
    // The base text is a printf format with one %s, so another percent sign in the JSON would
    // break it. A longer recipe must still fit in 512 bytes, or it is cut short and fails to
    // parse.
    char withFilter[512], without[512];
    std::snprintf(withFilter, sizeof withFilter, base, R"(, "filter": {"type": "lowpass", "cutoff": 300})");
    std::snprintf(without, sizeof without, base, "");
    auto dark = RenderRecipe(parse(withFilter)), bright = RenderRecipe(parse(without));
    // Sample-to-sample differences measure high-frequency content.
    auto roughness = [](const std::vector<float>& s) {
        double d = 0;
        for (size_t i = 1; i < s.size(); ++i) d += std::fabs(s[i] - s[i - 1]);
        return d / s.size();
    };
    EXPECT_LT(roughness(dark), roughness(bright) * 0.1);
}

TEST(Synth, SameRecipeSameSamples) {
    SoundRecipe r = parse(R"({"reverb": {"mix": 0.3}, "echo": {"delay": 0.05}, "layers": [
        {"wave": "noise", "noise": "pink", "envelope": {"decay": 0.1}},
        {"wave": "saw", "freq": 300, "fm": {"ratio": 2, "index": 3}, "vibrato": {"rate": 6, "depth": 0.5}}]})");
    // Exact equality, with no tolerance: noise, reverb and echo must start from the same state on
    // each render, with nothing carried over from the one before.
    EXPECT_EQ(RenderRecipe(r), RenderRecipe(r));
}

TEST(Synth, TooLoudRecipeIsLimitedAndSaysSo) {
    SoundRecipe r = parse(R"({"layers": [{"wave": "square", "freq": 200, "gain": 3}]})");
    RenderInfo info;
    auto s = RenderRecipe(r, {}, &info);
    EXPECT_TRUE(info.limited);
    // The reported peak is the level before limiting, so it exceeds 2 while the returned samples
    // stay within 1.
    EXPECT_GT(info.peak, 2.0f);
    EXPECT_LE(dsp::Peak(s), 1.0f);
}

TEST(Synth, NormalizeSetsThePeak) {
    SoundRecipe r = parse(R"({"normalize": -6, "layers": [{"wave": "sine", "freq": 200, "gain": 0.1}]})");
    // -6 dB is 10^(-0.3), about 0.501. The layer's gain is only 0.1, so this shows that
    // normalizing also raises a quiet sound.
    EXPECT_NEAR(dsp::Peak(RenderRecipe(r)), std::pow(10.0f, -6.0f / 20.0f), 1e-3f);
}

TEST(Synth, PitchRatioAndGateForInstruments) {
    SoundRecipe r = parse(R"({"sampleRate": 8000, "layers": [{"wave": "sine", "freq": 200,
        "envelope": {"attack": 0, "sustain": 1, "release": 0.05}}]})");
    RenderOptions opt;
    opt.pitchRatio = 2.0f;
    opt.gate = 0.5f;
    auto s = RenderRecipe(r, opt);
    // The gate sets how long the note is held and the release follows: 0.5 + 0.05 = 0.55 s. The
    // pitch window ends at 0.45 s, before the release begins, and the ratio turns 200 Hz into 400.
    EXPECT_NEAR(s.size() / 8000.0, 0.55, 0.002);
    EXPECT_NEAR(pitchOf(s, 8000, 0.05f, 0.45f), 400.0f, 8.0f);
}

TEST(NoteFrequency, Names) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(NoteFrequency("C#4"), NoteFrequency("Db4"), 1e-3f);
    EXPECT_NEAR(NoteFrequency("A2"), 110.0f, 1e-3f);
    // The minus belongs to the octave number, so it must not be taken for a separator.
    EXPECT_NEAR(NoteFrequency("C-1"), 8.1758f, 1e-3f);
    // A return of 0 means "not a note". The list covers a wrong letter, a missing octave, an
    // octave of two digits and a sharp without a letter.
    for (const char* bad : {"", "H4", "A", "A44", "x", "A#", "#4"}) EXPECT_EQ(NoteFrequency(bad), 0.0f) << bad;
}

MusicScore parseMusic(const std::string& json) {
    SoundAsset a;
    std::string error;
    EXPECT_TRUE(ParseSoundAsset(json, "music.json", a, &error)) << error;
    EXPECT_EQ(a.kind, SoundAsset::Kind::Music);
    return a.music;
}

// Each row has 16 steps; the bar sign only separates groups and is not counted. Pattern b has no
// pad row, so the pad is silent there.
const char* kLoop = R"({"music": {"tempo": 120, "stepsPerBeat": 4, "channels": 2,
    "instruments": {
        "pad": {"recipe": {"layers": [{"wave": "sine", "freq": 440,
                 "envelope": {"attack": 0.01, "sustain": 0.8, "release": 0.3}}]}, "note": "A4", "pan": -0.5},
        "hit": {"recipe": {"layers": [{"wave": "noise", "envelope": {"decay": 0.05}}]}, "gain": 0.5}},
    "patterns": {
        "a": {"pad": "A4 - - - . . . . | . . . . . . . E5", "hit": "x . . . x . . . | x . . . x . . ."},
        "b": {"hit": "X . o . X . o . | X . o . X . o ."}},
    "sequence": ["a", "b"]}})";

TEST(Sequencer, LoopIsExactlyTheSequenceLong) {
    MusicScore m = parseMusic(kLoop);
    // 32 steps of a sixteenth at 120 bpm = 4 s.
    EXPECT_FLOAT_EQ(MusicLength(m), 4.0f);
    // The map holds pointers into m, so m must outlive it and its instruments must stay in place
    // while rendering.
    InstrumentRecipes rec{{"pad", &m.instruments["pad"].recipe}, {"hit", &m.instruments["hit"].recipe}};
    ClipPtr clip = SequenceClip("loop", m, rec);
    EXPECT_EQ(clip->channels(), 2);
    // The E5 on the last step of pattern a and the final hits of b may ring on, but the length
    // stays exactly 4 s so that the loop keeps time.
    EXPECT_EQ(clip->frames(), 4u * 44100u);
}

TEST(Sequencer, NotesThatRunPastTheEndWrapToTheStart) {
    MusicScore m = parseMusic(kLoop);
    // Only the pad's last note (E5 on the final step of pattern a) in a one-pattern loop.
    m.patterns["a"].rows.erase("hit");
    // Default steps are rests, which leaves the last step as the only sound in the loop.
    m.patterns["a"].rows["pad"] = std::vector<MusicStep>(16);
    m.patterns["a"].rows["pad"][15] = {MusicStep::Kind::Hit, NoteFrequency("E5"), 1.0f};
    m.sequence = {"a"};
    InstrumentRecipes rec{{"pad", &m.instruments["pad"].recipe}};
    auto s = RenderMusic(m, rec);
    // The release (0.3 s) of the note that starts 0.125 s before the end sounds at the start.
    float startEnergy = rms(s, 0, 2 * 4410);
    // Indexes are doubled for stereo: this window is 0.5 to 0.6 s. The note starts at 1.875 s of a
    // 2 s loop, so its wrapped release is over by about 0.3 s and near silence is expected here.
    float middle = rms(s, 2 * 22050, 2 * 22050 + 2 * 4410);
    EXPECT_GT(startEnergy, 0.01f);
    EXPECT_LT(middle, 1e-6f);
}

TEST(Sequencer, PanPutsAnInstrumentToOneSide) {
    MusicScore m = parseMusic(kLoop);
    // Pattern b would add only silence once the hits are gone. The hit row has to go because the
    // noise has no pan and would even out the two sides.
    m.sequence = {"a"};
    m.patterns["a"].rows.erase("hit");
    InstrumentRecipes rec{{"pad", &m.instruments["pad"].recipe}};
    auto s = RenderMusic(m, rec);
    double left = 0, right = 0;
    // Samples alternate left and right, so the step is 2 and the bound keeps the second of each
    // pair in range.
    for (size_t i = 0; i + 1 < s.size(); i += 2) left += std::fabs(s[i]), right += std::fabs(s[i + 1]);
    EXPECT_GT(left, right * 2.0);
}

}  // namespace
}  // namespace engine
