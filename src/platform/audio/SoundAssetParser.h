#pragma once
// Reads sound recipe and music files (JSON). The only place that parses them, so the JSON
// library is compiled once.
//
// Every field is checked (type, range, known name); the first fault is returned as
// "<label>: <field path>: <what is wrong>", e.g. "punch_1.json: layers[0].envelope.attack:
// expected a number, got string". Unknown fields are faults too, so a typo never goes unheard.

#include <string>
#include <string_view>

#include "platform/audio/MusicScore.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

struct SoundAsset {
    enum class Kind { Recipe, Music, Wav };
    Kind kind = Kind::Recipe;
    SoundRecipe recipe;   // Kind::Recipe
    MusicScore music;      // Kind::Music (a top-level "music" object)
    std::string wavFile;  // Kind::Wav ({"wav": "file.wav"}, relative to the JSON file)
};

bool ParseSoundAsset(std::string_view text, const std::string& label, SoundAsset& out, std::string* error);

// "A4" -> 440, "C#3", "Bb2", "C-1"; 0 when the text is not a note name.
float NoteFrequency(std::string_view note);

}  // namespace engine
