#pragma once
// A sound held in memory as interleaved PCM: mono or stereo, 16-bit integer or 32-bit float.
//
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>): the clip cache,
// the sources that play them and the backend's uploaded buffers all hold the same object.
//
// A deferred clip (synthesised sounds) knows its shape at once but gets its samples from a
// ClipRender when they are first needed: reading the samples, or the length when the recipe
// does not fix it, makes them on the spot (or waits for the worker making them). ready() tells
// whether that would block; the audio service keeps long renders off the main thread with it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ClipRender;

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // channels must be 1 or 2, frequency positive, and the sample count a whole number of
    // frames; anything else is a programming error and stops loudly.
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples);
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels, int frequency,
                                                      std::vector<float> samples);
    // A 16-bit clip whose samples `render` makes when they are first needed.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, std::shared_ptr<ClipRender> render);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    SampleFormat format() const { return format_; }
    // Sample frames (one sample per channel each).
    size_t frames() const;
    // Length in seconds at normal pitch.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0.0f; }
    // False while a deferred clip's samples are still to be made. Any thread.
    bool ready() const;
    // True for a deferred clip that is long to make (music).
    bool slowToMake() const;
    // The render behind a deferred clip; null for clips made with their samples.
    const std::shared_ptr<ClipRender>& render() const { return render_; }
    // Unique per clip for the life of the process; backends key their buffers by it.
    uint64_t id() const { return id_; }

    // Raw data of the clip's own format (the other one is empty).
    const std::vector<int16_t>& int16Samples() const;
    const std::vector<float>& floatSamples() const { return pcmF_; }
    // One sample as a float in [-1, 1], whatever the storage format.
    float Sample(size_t frame, int channel) const;
    size_t byteSize() const;

private:
    AudioClip() = default;
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    SampleFormat format_ = SampleFormat::Int16;
    size_t frames_ = 0;
    uint64_t id_ = 0;
    std::vector<int16_t> pcm16_;
    std::vector<float> pcmF_;
    std::shared_ptr<ClipRender> render_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Converts float samples to 16-bit with rounding and clamping to the representable range.
std::vector<int16_t> FloatToInt16(const std::vector<float>& samples);

}  // namespace engine
