/*
 * Renders a recipe by adding its layers into one interleaved float buffer and then running the
 * shared effects over the sum. RenderRecipeInto sizes the buffer from the layers' gates and
 * releases, calls renderLayer for each, applies the effects and gain, and ends with trimming, a
 * fade and the limiter. Pitch, cutoff and loudness are functions of time (sweepAt, envelopeAt),
 * while oscillator phase, noise and filter state live inside one renderLayer call, so layers share
 * nothing but the buffer.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Dsp.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Progress x runs from 0 to 1 over the span and then stays at 1, which holds the end value. From
// 800 to 200 in 0.1 s, t = 0.05 gives x = 0.5: 800 * 0.25^0.5 = 400 when exponential, 500 when
// linear.
float sweepAt(const Sweep& s, float t, float layerLength) {
    if (s.to < 0.0f) return s.from;
    float span = s.time > 0.0f ? s.time : layerLength;
    float x = span > 0.0f ? std::clamp(t / span, 0.0f, 1.0f) : 1.0f;
    // The ratio needs both ends above zero, so a sweep to or from 0 glides linearly even when
    // marked exponential.
    if (s.curve == SweepCurve::Exponential && s.from > 0.0f && s.to > 0.0f)
        return s.from * std::pow(s.to / s.from, x);
    return s.from + (s.to - s.from) * x;
}

// Each stage's length is taken off u in turn, so every test sees the time since its own stage
// began. With the default envelope, t = 0.102 is halfway through the decay and gives 0.5^2.5,
// about 0.18.
float envelopeAt(const Envelope& e, float t, float gate) {
    auto level = [&](float u) {
        if (u < e.attack) return e.attack > 0.0f ? u / e.attack : 1.0f;
        u -= e.attack;
        if (u < e.hold) return 1.0f;
        u -= e.hold;
        if (u < e.decay) return e.sustain + (1.0f - e.sustain) * std::pow(1.0f - u / e.decay, e.curve);
        return e.sustain;
    };
    if (t < gate) return level(t);
    float x = e.release > 0.0f ? (t - gate) / e.release : 1.0f;
    // Release starts from the level reached at the gate, so a gate that closes halfway through the
    // attack fades from 0.5 without a jump.
    return x >= 1.0f ? 0.0f : level(gate) * std::pow(1.0f - x, e.curve);
}

// Band-limited step correction for the saw and square discontinuities.
float polyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    // Just after the wrap the correction climbs from -1 at t = 0 to 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the wrap it climbs from 0 to 1. Subtracted from the saw, the two halves bring
    // both sides of its jump to 0.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float oscillator(Waveform w, float phase, float dt, float duty) {
    switch (w) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Waveform::Saw: return 2.0f * phase - 1.0f - polyBlep(phase, dt);
        case Waveform::Square: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += polyBlep(phase, dt);
            // Phase measured from the falling edge, so the same correction fits there. With duty
            // 0.25, phase 0.2 becomes 0.95: just short of that edge.
            float shifted = phase - duty;
            if (shifted < 0.0f) shifted += 1.0f;
            return v - polyBlep(shifted, dt);
        }
        case Waveform::Noise: return 0.0f;
    }
    return 0.0f;
}

void renderLayer(const SynthLayer& layer, const RenderOptions& opt, int sampleRate, int channels,
                 std::vector<float>& out) {
    const float sr = static_cast<float>(sampleRate);
    const float gate = LayerGate(layer, opt);
    const float length = gate + layer.envelope.release;
    const float ratio = layer.keyTrack ? opt.pitchRatio : 1.0f;
    const float filterRatio = layer.filter.keyTrack ? opt.pitchRatio : 1.0f;
    const size_t frames = out.size() / static_cast<size_t>(channels);
    const size_t first = static_cast<size_t>(std::lround(layer.start * sr));
    const size_t count = static_cast<size_t>(std::ceil(length * sr));

    // Equal-power pan; mono ignores it.
    float panAngle = (std::clamp(layer.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    // The factor of root 2 makes a centred layer play at gain 1 on both sides; hard left gives
    // 1.414 and 0.
    float gains[2] = {std::cos(panAngle) * 1.41421356f, std::sin(panAngle) * 1.41421356f};
    if (channels == 1) gains[0] = 1.0f;
    const float amp = layer.gain * opt.velocity;

    dsp::Noise noise(layer.seed);
    dsp::Filter filter;
    // holdPhase starts full so that pitched noise takes a fresh value on its first sample instead
    // of the initial 0.
    float phase = 0.0f, modPhase = 0.0f, held = 0.0f, holdPhase = 1.0f;
    // Pitch and envelope change slowly next to the signal: they are worked out every kBlock
    // samples and interpolated in between, which keeps pow/exp out of the per-sample loop.
    constexpr size_t kBlock = 16;
    auto freqAt = [&](float t) {
        float f = sweepAt(layer.freq, t, length) * ratio;
        if (layer.vibratoDepth != 0.0f && layer.vibratoRate > 0.0f)
            f *= std::exp2(layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t) / 12.0f);
        return f;
    };
    float f0 = freqAt(0.0f), f1 = f0, e0 = envelopeAt(layer.envelope, 0.0f, gate), e1 = e0;
    // A fixed duration can be shorter than the layer, so the buffer's end stops the loop too.
    for (size_t i = 0; i < count && first + i < frames; ++i) {
        float t = static_cast<float>(i) / sr;
        size_t phaseInBlock = i % kBlock;
        // The old end point becomes the new start, which keeps pitch and envelope continuous
        // across blocks. Sample 16 starts from the values worked out at sample 0.
        if (phaseInBlock == 0) {
            float tNext = static_cast<float>(i + kBlock) / sr;
            f0 = i == 0 ? f0 : f1;
            e0 = i == 0 ? e0 : e1;
            f1 = freqAt(tNext);
            e1 = envelopeAt(layer.envelope, tNext, gate);
        }
        float u = static_cast<float>(phaseInBlock) / kBlock;
        float freq = f0 + (f1 - f0) * u;
        float env = e0 + (e1 - e0) * u;
        // Half a cycle per sample is the Nyquist limit; it also keeps polyBlep's two ranges from
        // overlapping.
        float dt = std::min(freq / sr, 0.5f);

        float v;
        if (layer.wave == Waveform::Noise) {
            float raw = layer.noise == NoiseColor::Pink    ? noise.Pink()
                        : layer.noise == NoiseColor::Brown ? noise.Brown()
                                                           : noise.White();
            // A new value is taken each time holdPhase completes a cycle: 11025 Hz at a 44100 rate
            // gives dt = 0.25, so each one lasts four samples.
            if (freq > 0.0f) {
                holdPhase += dt;
                if (holdPhase >= 1.0f) {
                    holdPhase -= std::floor(holdPhase);
                    held = raw;
                }
                v = held;
            } else {
                v = raw;
            }
        } else {
            float p = phase;
            if (layer.fmRatio > 0.0f) {
                float index = sweepAt(layer.fmIndex, t, length);
                // The index is in radians, hence the division to get cycles. Only the copy p is
                // shifted, so modulation never builds up in the carrier's own phase.
                p += index * std::sin(kTwoPi * modPhase) / kTwoPi;
                p -= std::floor(p);
                modPhase += dt * layer.fmRatio;
                modPhase -= std::floor(modPhase);
            }
            v = oscillator(layer.wave, p, dt, layer.duty);
            phase += dt;
            phase -= std::floor(phase);
        }

        if (layer.filter.type != FilterType::None) {
            // Coefficients every 16 samples: sweeps stay smooth and tan() stays cheap.
            if ((i & 15u) == 0)
                filter.Set(layer.filter.type, sweepAt(layer.filter.cutoff, t, length) * filterRatio, layer.filter.q, sr);
            v = filter.Process(v);
        }
        // Drive comes before the envelope, so the amount of clipping does not change as the layer
        // fades.
        v = dsp::SoftClip(v, layer.drive) * env * amp;
        size_t at = (first + i) * static_cast<size_t>(channels);
        for (int c = 0; c < channels; ++c) out[at + static_cast<size_t>(c)] += v * gains[c];
    }
}

}  // namespace

// A gate from the options applies only to layers that sustain, and never cuts the attack short:
// gate 0.01 with attack 0.05 gives 0.05. Other layers use their own length, or the sum of their
// stages.
float LayerGate(const SynthLayer& layer, const RenderOptions& options) {
    const Envelope& e = layer.envelope;
    if (options.gate >= 0.0f && e.sustain > 0.0f) return std::max(options.gate, e.attack);
    if (layer.length >= 0.0f) return layer.length;
    return e.attack + e.hold + e.decay;
}

// renderLayer works out the same sum for itself; the two must agree or the buffer will not fit the
// layer.
float LayerLength(const SynthLayer& layer, const RenderOptions& options) {
    return LayerGate(layer, options) + layer.envelope.release;
}

size_t FixedRecipeFrames(const SoundRecipe& recipe) {
    if (recipe.duration <= 0.0f) return 0;
    return std::max<size_t>(1, static_cast<size_t>(std::ceil(recipe.duration * recipe.sampleRate)));
}

std::vector<float> RenderRecipe(const SoundRecipe& recipe, const RenderOptions& options, RenderInfo* info) {
    std::vector<float> out;
    RenderRecipeInto(recipe, options, out, info);
    return out;
}

void RenderRecipeInto(const SoundRecipe& recipe, const RenderOptions& options, std::vector<float>& out,
                      RenderInfo* info) {
    const int sr = recipe.sampleRate;
    const int ch = recipe.channels;
    float end = 0.0f;
    for (const SynthLayer& l : recipe.layers) end = std::max(end, l.start + LayerLength(l, options));
    bool fixed = recipe.duration > 0.0f;
    float total = fixed ? recipe.duration : end + dsp::EffectTail(recipe.echo, recipe.reverb);
    size_t frames = fixed ? FixedRecipeFrames(recipe) : std::max<size_t>(1, static_cast<size_t>(std::ceil(total * sr)));
    out.assign(frames * static_cast<size_t>(ch), 0.0f);

    for (const SynthLayer& l : recipe.layers) renderLayer(l, options, sr, ch, out);
    if (recipe.drive > 0.0f)
        for (float& s : out) s = dsp::SoftClip(s, recipe.drive);
    dsp::ApplyEcho(out, ch, sr, recipe.echo);
    dsp::ApplyReverb(out, ch, sr, recipe.reverb);
    dsp::BlockDc(out, ch, sr);
    for (float& s : out) s *= recipe.gain;
    // This follows the gain, so a normalised recipe ends at its target whatever positive gain it
    // has: -6 gives a peak of about 0.5. Silence is skipped to avoid dividing by zero.
    if (recipe.normalize <= 0.0f) {
        float peak = dsp::Peak(out);
        if (peak > 0.0f) {
            float k = std::pow(10.0f, recipe.normalize / 20.0f) / peak;
            for (float& s : out) s *= k;
        }
    }

    if (!fixed) {
        // Effect tails are estimated generously; cut what has fallen 60 dB below the peak (lost
        // under anything else playing), but never into the layers themselves, so a recipe's
        // length is what it says.
        size_t layersEnd = std::min(out.size(), static_cast<size_t>(std::ceil(end * sr)) * static_cast<size_t>(ch));
        float floor = std::max(1e-4f, dsp::Peak(out) * 1e-3f);
        size_t last = out.size();
        while (last > layersEnd && std::fabs(out[last - 1]) < floor) --last;
        // Trimming counts single samples, so round up to whole frames: 7 stereo samples keep 4
        // frames.
        size_t keep = std::max<size_t>(1, (last + static_cast<size_t>(ch) - 1) / static_cast<size_t>(ch));
        out.resize(keep * static_cast<size_t>(ch));
    }
    // A few milliseconds of fade so a cut never ends in a click.
    size_t fade = std::min<size_t>(out.size() / static_cast<size_t>(ch), static_cast<size_t>(sr * 0.003f));
    size_t n = out.size() / static_cast<size_t>(ch);
    // i counts back from the end, so the last frame gets gain 0. At 44100 Hz the fade covers 132
    // frames.
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        for (int c = 0; c < ch; ++c) out[(n - 1 - i) * static_cast<size_t>(ch) + static_cast<size_t>(c)] *= g;
    }

    float peak = dsp::Peak(out);
    RenderInfo local;
    local.peak = peak;
    // The whole buffer is scaled by one factor, which keeps the waveform's shape: a peak of 1.4 is
    // multiplied by 0.7.
    if (peak > 1.0f) {
        local.limited = true;
        for (float& s : out) s *= 0.98f / peak;
    }
    if (info) *info = local;
}

ClipPtr SynthesizeClip(std::string name, const SoundRecipe& recipe, RenderInfo* info) {
    std::vector<float> pcm = RenderRecipe(recipe, {}, info);
    return AudioClip::FromInt16(std::move(name), recipe.channels, recipe.sampleRate, FloatToInt16(pcm));
}

}  // namespace engine
