#pragma once
// A synthesised sound, as written in a recipe file of assets/sounds: layers of oscillators or
// noise, each with its envelope, pitch sweep, filter and drive, summed and then passed through
// optional distortion, echo and reverb. Synth.h renders it to PCM.
//
// Times are seconds, frequencies Hz, gains linear. SoundAssetParser fills these from JSON and
// checks every range, so a recipe that reaches the renderer is valid.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, LowPass, HighPass, BandPass };
enum class SweepCurve { Linear, Exponential };

// A value that glides from `from` to `to` over `time` seconds after the layer starts (0 = over
// the whole layer), then holds. No `to` (negative) means constant.
struct Sweep {
    float from = 0.0f;
    float to = -1.0f;
    float time = 0.0f;
    SweepCurve curve = SweepCurve::Exponential;
};

// Attack (linear), hold at peak, decay towards the sustain level, sustain until the gate
// closes, release to silence. Decay and release follow (1 - x)^curve: 1 is linear, larger
// values drop fast first, as struck and plucked things do.
struct Envelope {
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.2f;
    float sustain = 0.0f;
    float release = 0.02f;
    float curve = 2.5f;
};

struct FilterSpec {
    FilterType type = FilterType::None;
    Sweep cutoff{1000.0f};
    float q = 0.707f;
    // Cutoff follows the played note (music instruments).
    bool keyTrack = false;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    NoiseColor noise = NoiseColor::White;
    // Oscillator pitch; for noise a non-zero pitch makes it sample-and-hold at that rate,
    // which gives gritty, crunchy textures.
    Sweep freq{440.0f};
    // Pulse width of the square wave.
    float duty = 0.5f;
    // Vibrato: rate in Hz, depth in semitones.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
    // Frequency modulation by a sine at freq x ratio; index is the modulation depth (may sweep).
    float fmRatio = 0.0f;
    Sweep fmIndex{0.0f};
    float start = 0.0f;
    // Gate: seconds from start to the release. Negative: attack + hold + decay.
    float length = -1.0f;
    float gain = 1.0f;
    // -1 left .. 1 right, for stereo renders.
    float pan = 0.0f;
    // Soft-clip drive (0 = clean).
    float drive = 0.0f;
    Envelope envelope;
    FilterSpec filter;
    // The layer follows the played note (music instruments); off for fixed-pitch parts.
    bool keyTrack = true;
    uint32_t seed = 1;
};

struct EchoSpec {
    float delay = 0.0f;  // 0 = off
    float feedback = 0.3f;
    float mix = 0.3f;
};

struct ReverbSpec {
    float mix = 0.0f;  // 0 = off
    float room = 0.5f;
    float damping = 0.5f;
};

struct SoundRecipe {
    int sampleRate = 44100;
    int channels = 1;
    // Fixed length in seconds; negative: the layers' end plus the effects' tail.
    float duration = -1.0f;
    float gain = 1.0f;
    // Peak target in dBFS after rendering; above 0 (the default 1) means no normalising.
    float normalize = 1.0f;
    float drive = 0.0f;
    EchoSpec echo;
    ReverbSpec reverb;
    std::vector<SynthLayer> layers;
};

}  // namespace engine
