/*
 * Builds immutable clips in one of three ways and answers questions about their length and
 * samples. Clips made with their samples keep them in one of two vectors and never touch a render.
 * A deferred clip holds only a shape and a render, and its sample reads go through int16Samples(),
 * which asks the render and may block while the samples are made. Each factory checks the shape
 * before it builds anything, so later code can divide by the channel count.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/ClipRender.h"

namespace engine {
namespace {

uint64_t nextClipId() {
    // Atomic, so clips made on different threads still get distinct ids. The first id is 1, so 0
    // is never given out before wrap-around.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

void checkShape(const std::string& name, int channels, int frequency, size_t samples) {
    // The channel test comes first and short-circuits, so the modulo never sees zero channels.
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples % static_cast<size_t>(channels) != 0) {
        std::fprintf(stderr, "audio: clip '%s' has an impossible shape (%d channels, %d Hz, %zu samples)\n",
                     name.c_str(), channels, frequency, samples);
        std::abort();
    }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples) {
    checkShape(name, channels, frequency, samples.size());
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->format_ = SampleFormat::Int16;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    clip->id_ = nextClipId();
    clip->pcm16_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels, int frequency,
                                                      std::vector<float> samples) {
    checkShape(name, channels, frequency, samples.size());
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->format_ = SampleFormat::Float32;
    clip->frames_ = samples.size() / static_cast<size_t>(channels);
    clip->id_ = nextClipId();
    clip->pcmF_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, std::shared_ptr<ClipRender> render) {
    const ClipRender::Shape& shape = render->shape();
    // No samples exist yet, so 0 is passed and only channels and frequency are really checked.
    checkShape(name, shape.channels, shape.frequency, 0);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = shape.channels;
    clip->frequency_ = shape.frequency;
    clip->format_ = SampleFormat::Int16;
    clip->frames_ = shape.frames;
    clip->id_ = nextClipId();
    clip->render_ = std::move(render);
    return clip;
}

size_t AudioClip::frames() const {
    // A zero frame count in the shape means the length is not known beforehand. A known one is
    // returned without waiting; once the render is ready its own count wins; otherwise the last
    // line makes the samples just to count them.
    if (!render_ || (frames_ != 0 && !render_->ready())) return frames_;
    if (render_->ready()) return render_->frames();
    return int16Samples().size() / static_cast<size_t>(channels_);
}

bool AudioClip::ready() const { return !render_ || render_->ready(); }

bool AudioClip::slowToMake() const { return render_ && render_->shape().slow; }

const std::vector<int16_t>& AudioClip::int16Samples() const { return render_ ? render_->Get().samples : pcm16_; }

float AudioClip::Sample(size_t frame, int channel) const {
    // Samples are interleaved: frame 3, channel 1 of a stereo clip is index 3 * 2 + 1 = 7. Nothing
    // checks the range, so the caller must stay within frames() and channels().
    size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    if (format_ == SampleFormat::Int16) return int16Samples()[i] / 32768.0f;
    return pcmF_[i];
}

size_t AudioClip::byteSize() const {
    // On a deferred clip this makes the samples if they are not ready; check ready() first where
    // blocking matters.
    return int16Samples().size() * sizeof(int16_t) + pcmF_.size() * sizeof(float);
}

std::vector<int16_t> FloatToInt16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        if (!(s == s)) s = 0.0f;  // NaN would be undefined to convert
        // 1.0 becomes 32767 and -1.0 becomes -32767; 1.5 rounds to 49151 and is clamped to 32767
        // below.
        long v = std::lround(s * 32767.0f);
        out[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    return out;
}

}  // namespace engine
