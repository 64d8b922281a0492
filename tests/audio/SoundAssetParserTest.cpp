/*
 * Feeds JSON text to ParseSoundAsset and checks what comes back: the exact error for refused
 * recipes and music, and the parsed fields for accepted ones. Rows of Bad go through one
 * parameterised test, so a new refusal needs only a new row, and rewording a parser message means
 * editing its row here. The plain tests at the end cover text that is not JSON at all, then the
 * kinds and defaults of good input.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/audio/SoundAssetParser.h"

namespace engine {
namespace {

// One refused input and its error. Both pointers refer to string literals, so copies that gtest
// keeps stay valid for the whole run.
struct Bad {
    const char* json;
    const char* message;  // the whole message after "bad.json: "
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Bad. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const Bad& bad, std::ostream* os) { *os << bad.message; }

// "layers[0].freq: missing ..." in the fifth case gives "4_layers_0_freq".
std::string CaseName(const ::testing::TestParamInfo<Bad>& info) {
    // gtest accepts only unique names, and the leading index provides that: cases 1 and 2 both
    // blame "layers" and become "1_layers" and "2_layers".
    const std::string message = info.param.message;
    const size_t colon = message.find(':');
    // The text before the first colon is the field path. The top-level array case has no colon, so
    // it is named "0_document".
    const std::string field = colon == std::string::npos ? "document" : message.substr(0, colon);
    std::string name = std::to_string(info.index) + "_";
    // A run of punctuation becomes one underscore. The name starts with the index and an
    // underscore, so back() never meets an empty string.
    for (char c : field) {
        const bool word = std::isalnum(static_cast<unsigned char>(c));
        if (word) name += c;
        else if (name.back() != '_') name += '_';
    }
    while (name.back() == '_') name.pop_back();
    // A path that ends in a bracket leaves an underscore behind, which the loop above drops:
    // "layers[0]" in case 16 gives "16_layers_0".
    return name;
}

class MalformedSoundAsset : public ::testing::TestWithParam<Bad> {};

// The file name passed in must come back as the prefix, and the rest must match to the letter, so
// a parser that blames the wrong field or stops at a different error fails here.
TEST_P(MalformedSoundAsset, NamesFileAndField) {
    SoundAsset out;
    std::string error;
    EXPECT_FALSE(ParseSoundAsset(GetParam().json, "bad.json", out, &error));
    EXPECT_EQ(error, std::string("bad.json: ") + GetParam().message);
}

// Most rows hold a single mistake, so the expected message does not depend on the order of the
// parser's checks. Some limits combine two values: 5000 Hz is within [1, 20000] but above 8000 / 2
// = 4000, and start 29 plus length 5 gives 34 s, past the 30 s limit.
INSTANTIATE_TEST_SUITE_P(
    Recipes, MalformedSoundAsset,
    ::testing::Values(
        Bad{R"([1, 2])", "expected an object at the top, got array"},
        Bad{R"({})", "layers: missing (a recipe needs at least one layer)"},
        Bad{R"({"layers": []})", "layers: expected a non-empty array of layers"},
        Bad{R"({"layers": [{"wave": "sinus", "freq": 1}]})",
            "layers[0].wave: unknown value 'sinus' (expected one of: sine, square, saw, triangle, noise)"},
        Bad{R"({"layers": [{"wave": "sine"}]})", "layers[0].freq: missing (every oscillator needs a pitch)"},
        Bad{R"({"layers": [{"wave": "noise"}, {"wave": "saw", "freq": "high"}]})",
            "layers[1].freq: expected a number or a sweep object, got string"},
        Bad{R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"attack": "fast"}}]})",
            "layers[0].envelope.attack: expected a number, got string"},
        Bad{R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"sustain": 2}}]})",
            "layers[0].envelope.sustain: 2 is out of range [0, 1]"},
        Bad{R"({"layers": [{"wave": "sine", "freq": 440, "gian": 1}]})", "layers[0].gian: unknown field"},
        Bad{R"({"layers": [{"wave": "sine", "freq": 30000}]})", "layers[0].freq: 30000 is out of range [1, 20000]"},
        Bad{R"({"sampleRate": 8000, "layers": [{"wave": "sine", "freq": 5000}]})",
            "layers[0].freq: must stay below half the sample rate (4000 Hz)"},
        Bad{R"({"layers": [{"wave": "sine", "freq": {"to": 100}}]})", "layers[0].freq.from: missing"},
        Bad{R"({"layers": [{"wave": "noise", "filter": {"type": "notch", "cutoff": 100}}]})",
            "layers[0].filter.type: unknown value 'notch' (expected one of: lowpass, highpass, bandpass)"},
        Bad{R"({"layers": [{"wave": "noise", "filter": {"type": "lowpass"}}]})", "layers[0].filter.cutoff: missing"},
        Bad{R"({"channels": 3, "layers": [{"wave": "noise"}]})", "channels: 3 is out of range [1, 2]"},
        Bad{R"({"channels": 1.5, "layers": [{"wave": "noise"}]})", "channels: expected an integer, got number"},
        Bad{R"({"layers": [{"wave": "noise", "start": 29, "length": 5}]})", "layers[0]: ends after 30 seconds"},
        Bad{R"({"echo": {"delay": 0}, "layers": [{"wave": "noise"}]})", "echo.delay: 0 is out of range [0.001, 2]"},
        Bad{R"({"layers": [{"wave": "noise", "keyTrack": 1}]})", "layers[0].keyTrack: expected true or false, got number"},
        Bad{R"({"wav": 3})", "wav: expected a file name"}),
    CaseName);

// Indexes in paths count from 0 ("sequence[1]" is "z"), while steps count from 1 ("H2" is step 3).
// In the length case a step lasts 60 / 20 / 1 = 3 s, so 11 steps played four times make 132 s,
// over the 120 s limit. Recipe names such as "bass" are defined nowhere in these rows, yet the
// errors blame other fields: the parser does not look names up. The last row has an empty music
// object too, but the unknown top-level field is reported first.
INSTANTIATE_TEST_SUITE_P(
    Music, MalformedSoundAsset,
    ::testing::Values(
        Bad{R"({"music": {"instruments": {}}})", "music.instruments: expected a non-empty object"},
        Bad{R"({"music": {"instruments": {"b": {"note": "A2"}}}})",
            "music.instruments.b.recipe: missing (a recipe name or an inline recipe)"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass", "note": "Q2"}}}})",
            "music.instruments.b.note: expected a note name such as \"A4\""},
        Bad{R"({"music": {"instruments": {"b": {"recipe": {"layers": [{"wave": "tri", "freq": 1}]}}}}})",
            "music.instruments.b.recipe.layers[0].wave: unknown value 'tri' (expected one of: sine, square, saw, "
            "triangle, noise)"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass"}}, "patterns": {"a": {"drums": "x"}}}})",
            "music.patterns.a.drums: no instrument named 'drums'"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass"}, "c": {"recipe": "c"}},
                "patterns": {"a": {"b": "x . . .", "c": "x . ."}}}})",
            "music.patterns.a.c: has 3 steps; the pattern's other rows have 4"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass"}}, "patterns": {"a": {"b": "x . H2 ."}}}})",
            "music.patterns.a.b: step 3: 'H2' is not a note (C4, F#3, Bb2), a hit (x X o), a rest (.) or a hold (-)"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass"}}, "patterns": {"a": {"b": "x"}}, "sequence": []}})",
            "music.sequence: expected a non-empty array of pattern names"},
        Bad{R"({"music": {"instruments": {"b": {"recipe": "bass"}}, "patterns": {"a": {"b": "x"}}, "sequence": ["a", "z"]}})",
            "music.sequence[1]: no pattern named 'z'"},
        Bad{R"({"music": {"tempo": 20, "stepsPerBeat": 1, "instruments": {"b": {"recipe": "bass"}},
                "patterns": {"a": {"b": "x . . . . . . . . . ."}},
                "sequence": ["a", "a", "a", "a"]}})",
            "music.sequence: lasts more than 120 seconds"},
        Bad{R"({"music": {}, "extra": 1})", "extra: unknown field"}),
    CaseName);

// Covers text that fails before any field can be looked at, so the error names a place in the text
// instead of a field path.
TEST(SoundAssetParser, InvalidJsonSaysWhere) {
    SoundAsset out;
    std::string error;
    EXPECT_FALSE(ParseSoundAsset(R"({"layers": [}")", "x.json", out, &error));
    // Searching backwards from position 0 makes this a prefix test. The wording after the prefix
    // is left open apart from the line number.
    EXPECT_EQ(error.rfind("x.json: invalid JSON: ", 0), 0u) << error;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(ParseSoundAsset("", "x.json", out, &error));
    // These two bytes cannot occur in UTF-8. For this and the empty text only the refusal is
    // checked, not the message.
    EXPECT_FALSE(ParseSoundAsset("\xff\xfe", "x.json", out, &error));
}

// A "comment" field is accepted here, whereas other unlisted fields are refused in the table
// above.
TEST(SoundAssetParser, DefaultsAndKinds) {
    SoundAsset out;
    std::string error;
    ASSERT_TRUE(ParseSoundAsset(R"({"comment": "tick", "layers": [{"wave": "noise"}]})", "t.json", out, &error)) << error;
    EXPECT_EQ(out.kind, SoundAsset::Kind::Recipe);
    EXPECT_EQ(out.recipe.sampleRate, 44100);
    // Noise has no pitch, so a missing freq is allowed and reads as 0; the same omission on an
    // oscillator is an error.
    EXPECT_EQ(out.recipe.layers.at(0).freq.from, 0.0f);
    // The same object is parsed into again while it still holds the recipe, so the kind must be
    // set anew by this call. The path is kept as written, without a folder in front.
    ASSERT_TRUE(ParseSoundAsset(R"({"wav": "voice/red.wav"})", "r.json", out, &error)) << error;
    EXPECT_EQ(out.kind, SoundAsset::Kind::Wav);
    EXPECT_EQ(out.wavFile, "voice/red.wav");
}

}  // namespace
}  // namespace engine
