#pragma once
// A music loop, as written in a music file of assets/sounds: a tempo, instruments (synth
// recipes, inline or by name), named patterns of steps per instrument, and the order in which
// the patterns play. Sequencer.h renders one pass of the sequence to a seamless loop.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace engine {

struct MusicStep {
    enum class Kind { Rest, Hold, Hit };
    Kind kind = Kind::Rest;
    // Hz for a note; 0 for a hit at the instrument's own pitch (drums).
    float freq = 0.0f;
    float velocity = 1.0f;
};

struct MusicInstrument {
    // Exactly one of: a recipe file name (resolved by the clip library) or an inline recipe.
    std::string recipeName;
    SoundRecipe recipe;
    bool inlineRecipe = false;
    // The pitch the recipe sounds at as written: playing note N scales it by N / this.
    float baseFreq = 440.0f;
    float gain = 1.0f;
    float pan = 0.0f;
};

struct MusicPattern {
    int steps = 0;
    // Instrument name -> its steps (each exactly `steps` long).
    std::map<std::string, std::vector<MusicStep>> rows;
};

struct MusicScore {
    float tempo = 120.0f;
    int stepsPerBeat = 4;
    // 0..0.5: every second step is delayed by this fraction of a step.
    float swing = 0.0f;
    // A loop wraps note and effect tails round to its start; a one-pass tune lets them ring on.
    bool loop = true;
    int sampleRate = 44100;
    int channels = 2;
    float gain = 1.0f;
    float normalize = 1.0f;  // dBFS peak target; above 0 = none
    EchoSpec echo;
    ReverbSpec reverb;
    std::map<std::string, MusicInstrument> instruments;
    std::map<std::string, MusicPattern> patterns;
    std::vector<std::string> sequence;
};

}  // namespace engine
