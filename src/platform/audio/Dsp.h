#pragma once
// Signal building blocks shared by the synthesiser and the sequencer. Buffers are interleaved
// float PCM with `channels` channels.

#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace engine::dsp {

// State-variable filter (topology-preserving form): stays stable while the cutoff sweeps.
// The band-pass has unity gain at its centre, so q changes the width, not the level.
class Filter {
public:
    void Set(FilterType type, float cutoffHz, float q, float sampleRate);
    float Process(float x);

private:
    FilterType type_ = FilterType::None;
    float g_ = 0, k_ = 1.4142f, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float White();
    // Pink (-3 dB/octave) and brown (-6 dB/octave), both roughly unit peak.
    float Pink();
    float Brown();

private:
    uint32_t state_;
    float b_[7] = {};
    float brown_ = 0;
};

// tanh soft clip, scaled so a full-scale input stays full scale. drive 0 leaves it clean.
float SoftClip(float x, float drive);

// Seconds of sound the effects add after the input ends.
float EffectTail(const EchoSpec& echo, const ReverbSpec& reverb);

// The echo one sample at a time (interleaved order), for buffers processed in passes. It
// keeps one delay's worth of history, not a copy of the signal. `totalSamples` is the length
// of the whole signal it will see: a delay at least that long leaves it dry, as ApplyEcho does.
class EchoLine {
public:
    EchoLine(int channels, int sampleRate, const EchoSpec& echo, size_t totalSamples);
    float Process(float x);

private:
    size_t delay_ = 0;
    size_t channels_ = 1;
    float feedback_ = 0, mix_ = 0;
    std::vector<float> dry_, wet_;
    size_t pos_ = 0, channel_ = 0;
    float lp_[2] = {0, 0};
};

// The reverb one sample at a time (interleaved order).
class ReverbLine {
public:
    ReverbLine(int channels, int sampleRate, const ReverbSpec& reverb);
    ~ReverbLine();
    float Process(float x);

private:
    struct Channel;
    bool on_ = false;
    size_t channels_ = 1, channel_ = 0;
    float feedback_ = 0, damp_ = 0, mix_ = 0;
    std::vector<Channel> lines_;
};

// In place; the buffer should already be long enough for the tail.
void ApplyEcho(std::vector<float>& buffer, int channels, int sampleRate, const EchoSpec& echo);
void ApplyReverb(std::vector<float>& buffer, int channels, int sampleRate, const ReverbSpec& reverb);

// Removes DC and sub-bass rumble (below ~20 Hz), which phones cannot play and which only eats
// headroom: a one-pole high-pass per channel.
void BlockDc(std::vector<float>& buffer, int channels, int sampleRate);

// Largest absolute sample.
float Peak(const std::vector<float>& buffer);

}  // namespace engine::dsp
