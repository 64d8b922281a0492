/*
 * Filters, noise, soft clipping, echo and reverb work on one float sample at a time, and the
 * stateful ones carry their history from call to call. ApplyEcho and ApplyReverb build a line
 * object and run an interleaved buffer through it in place. The line objects tell channels apart
 * only by counting calls, so samples must arrive in order from channel 0, with none skipped.
 */
#include "platform/audio/Dsp.h"

#include <algorithm>
#include <cmath>

namespace engine::dsp {
namespace {
constexpr float kPi = 3.14159265358979f;
}

void Filter::Set(FilterType type, float cutoffHz, float q, float sampleRate) {
    type_ = type;
    if (type == FilterType::None) return;
    // tan blows up at half the sample rate, so the cutoff stops short of it: at 44100 Hz the
    // ceiling is 19845 Hz.
    float fc = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    g_ = std::tan(kPi * fc / sampleRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Filter::Process(float x) {
    if (type_ == FilterType::None) return x;
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // v1 and v2 both need the old integrator values, so these updates have to come after them.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (type_) {
        case FilterType::LowPass: return v2;
        case FilterType::BandPass: return k_ * v1;  // unity gain at the centre, whatever the q
        // What low-pass and band-pass leave over, so the three outputs add up to x.
        case FilterType::HighPass: return x - k_ * v1 - v2;
        default: return x;
    }
}

float Noise::White() {
    // xorshift32: cheap, and the same sound on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The divisor becomes 2^32 as a float, so a state of 2147483648 gives 0.
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
}

float Noise::Pink() {
    float w = White();
    b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
    b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
    b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
    b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
    b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
    b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
    float pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
    // Set after the sum, so this term reaches the output one sample late.
    b_[6] = w * 0.115926f;
    return std::clamp(pink * 0.2f, -1.0f, 1.0f);
}

float Noise::Brown() {
    // The division leaks the sum back towards zero, which holds it within -1 to 1 however long the
    // noise runs.
    brown_ = (brown_ + 0.02f * White()) / 1.02f;
    return std::clamp(brown_ * 3.5f, -1.0f, 1.0f);
}

float SoftClip(float x, float drive) {
    if (drive <= 0.0f) return x;
    float k = 1.0f + drive;
    return std::tanh(k * x) / std::tanh(k);
}

float EffectTail(const EchoSpec& echo, const ReverbSpec& reverb) {
    float tail = 0.0f;
    if (echo.delay > 0.0f && echo.mix > 0.0f) {
        float fb = std::clamp(echo.feedback, 0.0f, 0.95f);
        // Counts repeats until the level falls to a thousandth. Feedback 0.5 gives about 9.97, so
        // a 0.25 s delay needs about 2.74 s; near-zero feedback skips the logarithm and counts
        // one.
        float repeats = fb > 0.001f ? std::log(0.001f) / std::log(fb) : 1.0f;
        tail = std::max(tail, std::min(echo.delay * (repeats + 1.0f), 4.0f));
    }
    if (reverb.mix > 0.0f) tail = std::max(tail, 0.4f + 2.0f * std::clamp(reverb.room, 0.0f, 1.0f));
    return tail;
}

EchoLine::EchoLine(int channels, int sampleRate, const EchoSpec& echo, size_t totalSamples) {
    channels_ = static_cast<size_t>(channels);
    if (echo.delay <= 0.0f || echo.mix <= 0.0f) return;
    // Truncated to whole frames before multiplying, so a ring slot keeps to one channel: 0.25 s of
    // 44100 Hz stereo is 11025 * 2 = 22050 samples.
    size_t d = static_cast<size_t>(echo.delay * sampleRate) * channels_;
    if (d == 0 || d >= totalSamples) return;
    delay_ = d;
    feedback_ = std::clamp(echo.feedback, 0.0f, 0.95f);
    mix_ = echo.mix;
    dry_.assign(d, 0.0f);
    wet_.assign(d, 0.0f);
}

float EchoLine::Process(float x) {
    if (delay_ == 0) return x;
    // The ring holds the input and the echo of one delay ago (silence before the start).
    float wet = dry_[pos_] + feedback_ * wet_[pos_];
    dry_[pos_] = x;
    wet_[pos_] = wet;
    if (++pos_ == delay_) pos_ = 0;
    // Each repeat a little darker, as a real echo would be.
    float& state = lp_[channel_];
    if (++channel_ == channels_) channel_ = 0;
    state += 0.5f * (wet - state);
    return x + mix_ * state;
}

void ApplyEcho(std::vector<float>& buf, int channels, int sampleRate, const EchoSpec& echo) {
    EchoLine line(channels, sampleRate, echo, buf.size());
    for (float& s : buf) s = line.Process(s);
}

namespace {
// A feedback delay with a one-pole low-pass (store) in its loop, so highs die away faster as damp
// rises.
struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
    float Process(float x, float feedback, float damp) {
        float y = line[pos];
        store = y * (1.0f - damp) + store * damp;
        line[pos] = x + store * feedback;
        if (++pos == line.size()) pos = 0;
        return y;
    }
};
// An impulse of 1 comes out as -1 at once, then as 1, 0.5, 0.25 after each further pass of the
// line.
struct Allpass {
    std::vector<float> line;
    size_t pos = 0;
    float Process(float x) {
        float y = line[pos];
        line[pos] = x + y * 0.5f;
        if (++pos == line.size()) pos = 0;
        return y - x;
    }
};
}  // namespace

struct ReverbLine::Channel {
    Comb combs[8];
    Allpass passes[4];
};

ReverbLine::ReverbLine(int channels, int sampleRate, const ReverbSpec& reverb) {
    channels_ = static_cast<size_t>(channels);
    if (reverb.mix <= 0.0f) return;
    on_ = true;
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[4] = {556, 441, 341, 225};
    // The lengths are samples at 44100 Hz; scaling keeps their times at other rates. At 22050 Hz
    // 1116 becomes 558, and the added 1 keeps a line from being empty.
    float scale = sampleRate / 44100.0f;
    // Stays between 0.7 and 0.98; at 1 the combs would not die away.
    feedback_ = 0.7f + 0.28f * std::clamp(reverb.room, 0.0f, 1.0f);
    damp_ = 0.4f * std::clamp(reverb.damping, 0.0f, 1.0f);
    mix_ = std::clamp(reverb.mix, 0.0f, 1.0f);
    lines_.resize(channels_);
    for (size_t c = 0; c < channels_; ++c) {
        int spread = static_cast<int>(c) * 23;  // decorrelates the right channel
        for (int i = 0; i < 8; ++i)
            lines_[c].combs[i].line.assign(static_cast<size_t>((kCombs[i] + spread) * scale) + 1, 0.0f);
        for (int i = 0; i < 4; ++i)
            lines_[c].passes[i].line.assign(static_cast<size_t>((kAllpasses[i] + spread) * scale) + 1, 0.0f);
    }
}

ReverbLine::~ReverbLine() = default;

float ReverbLine::Process(float s) {
    if (!on_) return s;
    Channel& ch = lines_[channel_];
    if (++channel_ == channels_) channel_ = 0;
    float in = s * 0.015f;
    float out = 0.0f;
    for (Comb& comb : ch.combs) out += comb.Process(in, feedback_, damp_);
    for (Allpass& ap : ch.passes) out = ap.Process(out);
    return s * (1.0f - 0.5f * mix_) + out * 3.0f * mix_;
}

void ApplyReverb(std::vector<float>& buf, int channels, int sampleRate, const ReverbSpec& reverb) {
    if (reverb.mix <= 0.0f) return;
    ReverbLine line(channels, sampleRate, reverb);
    for (float& s : buf) s = line.Process(s);
}

void BlockDc(std::vector<float>& buffer, int channels, int sampleRate) {
    // Feedback for a corner near 20 Hz, about 0.99715 at 44100 Hz. x1 and y1 have two slots, so
    // channels must be 1 or 2.
    const float r = 1.0f - 6.2831853f * 20.0f / static_cast<float>(sampleRate);
    float x1[2] = {0, 0}, y1[2] = {0, 0};
    for (size_t i = 0; i < buffer.size(); ++i) {
        size_t c = i % static_cast<size_t>(channels);
        float x = buffer[i];
        float y = x - x1[c] + r * y1[c];
        x1[c] = x;
        y1[c] = y;
        buffer[i] = y;
    }
}

float Peak(const std::vector<float>& buffer) {
    float p = 0.0f;
    for (float s : buffer) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace engine::dsp
