#include "platform/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if defined(__EMSCRIPTEN__)
// The browser's OpenAL (on Web Audio) has no extension headers; it takes float samples under
// the AL_EXT_float32 names, and no effect sends.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#define ALC_CONNECTED 0x313  // ALC_EXT_disconnect, which the browser never reports present
#else
#include <AL/alext.h>
#include <AL/efx.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <deque>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipRender.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// OpenAL is right-handed with -Z forward; the engine is left-handed with +Z forward.
void toAL(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

const char* alErrorText(ALenum e) {
    switch (e) {
        case AL_INVALID_NAME: return "invalid name";
        case AL_INVALID_ENUM: return "invalid enum";
        case AL_INVALID_VALUE: return "invalid value";
        case AL_INVALID_OPERATION: return "invalid operation";
        case AL_OUT_OF_MEMORY: return "out of memory";
        default: return "unknown error";
    }
}

// More sources than this are rarely audible on a phone and each costs mixing time.
constexpr int kSourceCap = 32;
#if defined(__EMSCRIPTEN__)
constexpr float kMaxGain = 1.0f;  // the browser's OpenAL rejects a maximum gain above 1
#else
constexpr float kMaxGain = 4.0f;
#endif
// Long clips the sound cache holds (music) play from their file through a few short buffers
// instead of one that holds the whole clip: about 1.5 s queued ahead, refilled every frame.
constexpr int kStreamBuffers = 3;
constexpr float kStreamBufferSeconds = 0.5f;
constexpr float kStreamAtLeastSeconds = 4.0f;

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        ALCint mono = 0;
        alcGetIntegerv(device_, ALC_MONO_SOURCES, 1, &mono);
        maxVoices_ = mono > 0 ? std::min(kSourceCap, static_cast<int>(mono)) : kSourceCap;
        disconnectExt_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alGetError();
    }

    ~OpenALBackend() override {
        for (auto& [id, v] : voices_) release(v);
        voices_.clear();
        if (!free_.empty()) alDeleteSources(static_cast<ALsizei>(free_.size()), free_.data());
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string_view name() const override { return "openal"; }
    bool silent() const override { return false; }
    int maxVoices() const override { return maxVoices_; }
    bool keepsCopies() const override { return true; }

    VoiceId Start(const ClipPtr& clip, const VoiceParams& params) override {
        if (!clip || clip->frames() == 0) return 0;
        if (VoiceId streamed = startStream(clip, params)) return streamed;
        ALuint buffer = bufferFor(clip);
        if (buffer == 0) return 0;
        ALuint source = takeSource();
        if (source == 0) return 0;
        alGetError();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        apply(source, params);
        alSourcePlay(source);
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            LogWarningf("audio", "could not start '%s': %s", clip->name().c_str(), alErrorText(e));
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            free_.push_back(source);
            return 0;
        }
        VoiceId id = ++next_;
        voices_[id] = Voice{source, clip, params, nullptr};
        return id;
    }

    void Update(VoiceId voice, const VoiceParams& params) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || it->second.params == params) return;
        it->second.params = params;
        apply(it->second.source, params);
        if (it->second.stream) alSourcei(it->second.source, AL_LOOPING, AL_FALSE);  // the stream loops itself
    }

    void SetPaused(VoiceId voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (it->second.stream) it->second.stream->paused = paused;
        if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
    }

    void Stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        release(it->second);
        voices_.erase(it);
    }

    VoiceState State(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return VoiceState::Stopped;
        ALint state = 0;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return VoiceState::Playing;
        if (state == AL_PAUSED) return VoiceState::Paused;
        // A stream the device ran dry of (a long frame) plays on at the next refill.
        if (it->second.stream && !it->second.stream->ended) return VoiceState::Playing;
        return VoiceState::Stopped;
    }

    float PlaybackTime(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0.0f;
        if (const Stream* s = it->second.stream.get()) {
            ALint offset = 0;
            alGetSourcei(it->second.source, AL_SAMPLE_OFFSET, &offset);
            const size_t frames = s->reader->samples() / static_cast<size_t>(s->channels);
            const size_t at = (s->playedFrames + static_cast<size_t>(std::max(offset, 0))) % std::max<size_t>(frames, 1);
            return static_cast<float>(at) / static_cast<float>(s->frequency);
        }
        ALfloat t = 0.0f;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
        return t;
    }

    void SetListener(const ListenerParams& l) override {
        ALfloat pos[3];
        toAL(l.position, pos);
        ALfloat orientation[6];
        toAL(l.rotation * Vector3::forward(), orientation);
        toAL(l.rotation * Vector3::up(), orientation + 3);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orientation);
    }

    void Advance(float) override {
        if (disconnectExt_ && !disconnected_) {
            ALCint connected = 1;
            alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                disconnected_ = true;
                LogWarning("audio", "the audio device was disconnected; sounds stop until restart");
            }
        }
        for (auto& [id, v] : voices_)
            if (v.stream) refill(v);
        for (auto it = voices_.begin(); it != voices_.end();) {
            ALint state = 0;
            alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
            if (it->second.stream && !it->second.stream->ended) {
                ++it;
                continue;
            }
            if (state == AL_STOPPED || state == AL_INITIAL) {
                release(it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        // Buffers of clips nobody holds any more; no source can still use them, since a
        // voice keeps its clip alive until it is released.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.name);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
        alGetError();
    }

    std::optional<VoiceParams> Inspect(VoiceId voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return std::nullopt;
        ALuint s = it->second.source;
        VoiceParams p = it->second.params;  // volume and group are ours, not AL's
        ALint relative = 0, looping = 0;
        ALfloat pos[3] = {0, 0, 0}, rolloff = 0;
        alGetSourcef(s, AL_GAIN, &p.gain);
        alGetSourcef(s, AL_PITCH, &p.pitch);
        alGetSourcei(s, AL_LOOPING, &looping);
        alGetSourcei(s, AL_SOURCE_RELATIVE, &relative);
        alGetSourcefv(s, AL_POSITION, pos);
        alGetSourcef(s, AL_REFERENCE_DISTANCE, &p.minDistance);
        alGetSourcef(s, AL_MAX_DISTANCE, &p.maxDistance);
        alGetSourcef(s, AL_ROLLOFF_FACTOR, &rolloff);
        p.loop = it->second.stream ? it->second.stream->loop : looping == AL_TRUE;
        p.spatialBlend = relative ? 0.0f : rolloff;
        if (!relative) p.position = Vector3{pos[0], pos[1], -pos[2]};
        return p;
    }

private:
    struct Stream {
        std::unique_ptr<ClipCache::Stream> reader;
        std::array<ALuint, kStreamBuffers> buffers{};
        std::deque<size_t> queuedFrames;  // frames in each queued buffer, oldest first
        size_t playedFrames = 0;          // frames of the clip before the oldest queued buffer
        int channels = 1, frequency = 44100;
        bool loop = false;
        bool ended = false;  // the clip (not looping) has played out
        bool paused = false;
    };
    struct Voice {
        ALuint source = 0;
        ClipPtr clip;
        VoiceParams params;
        std::unique_ptr<Stream> stream;
    };

    // A long made clip whose samples are not in memory, played from the sound cache's file.
    VoiceId startStream(const ClipPtr& clip, const VoiceParams& params) {
        const auto& render = clip->render();
        if (!render || !render->released() || clip->length() < kStreamAtLeastSeconds) return 0;
        auto reader = ClipCache::Stream::Open(render->key(), render->shape());
        if (!reader) return 0;  // not whole: the clip is made again and played from memory
        auto s = std::make_unique<Stream>();
        s->reader = std::move(reader);
        s->channels = clip->channels();
        s->frequency = clip->frequency();
        s->loop = params.loop;
        alGetError();
        alGenBuffers(kStreamBuffers, s->buffers.data());
        if (alGetError() != AL_NO_ERROR) return 0;
        ALuint source = takeSource();
        if (source == 0) {
            alDeleteBuffers(kStreamBuffers, s->buffers.data());
            return 0;
        }
        apply(source, params);
        alSourcei(source, AL_LOOPING, AL_FALSE);
        VoiceId id = ++next_;
        Voice& v = voices_[id];
        v = Voice{source, clip, params, std::move(s)};
        for (ALuint b : v.stream->buffers) queue(v, b);
        alSourcePlay(source);
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            LogWarningf("audio", "could not start '%s': %s", clip->name().c_str(), alErrorText(e));
            release(v);
            voices_.erase(id);
            return 0;
        }
        return id;
    }

    // Fills a free buffer with the clip's next samples (from the top again when it loops) and
    // queues it; false at the end of a clip that does not loop.
    bool queue(Voice& v, ALuint buffer) {
        Stream& s = *v.stream;
        const size_t want = static_cast<size_t>(kStreamBufferSeconds * s.frequency) * static_cast<size_t>(s.channels);
        scratch_.resize(want);
        size_t got = s.reader->Read(scratch_.data(), want);
        while (got < want && s.loop) {
            s.reader->Rewind();
            const size_t more = s.reader->Read(scratch_.data() + got, want - got);
            if (more == 0) break;
            got += more;
        }
        if (got == 0) return false;
        alBufferData(buffer, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                     static_cast<ALsizei>(got * sizeof(int16_t)), s.frequency);
        alSourceQueueBuffers(v.source, 1, &buffer);
        s.queuedFrames.push_back(got / static_cast<size_t>(s.channels));
        return true;
    }

    void refill(Voice& v) {
        Stream& s = *v.stream;
        if (s.ended) return;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        const size_t frames = s.reader->samples() / static_cast<size_t>(s.channels);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            if (!s.queuedFrames.empty()) {
                s.playedFrames = (s.playedFrames + s.queuedFrames.front()) % std::max<size_t>(frames, 1);
                s.queuedFrames.pop_front();
            }
            s.loop = v.params.loop;
            queue(v, buffer);
        }
        ALint state = 0, queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0) s.ended = true;  // played out
        else if (state == AL_STOPPED && !s.paused) alSourcePlay(v.source);  // ran dry: on again
    }
    struct Buffer {
        ALuint name = 0;
        std::weak_ptr<const AudioClip> clip;
    };

    void apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, kMaxGain));
        alSourcef(s, AL_MAX_GAIN, kMaxGain);
        alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.0f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
        if (p.spatialBlend <= 0.0f) {
            // Flat: glued to the listener, so no panning and no distance attenuation.
            const ALfloat zero[3] = {0, 0, 0};
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcefv(s, AL_POSITION, zero);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        } else {
            ALfloat pos[3];
            toAL(p.position, pos);
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(s, AL_POSITION, pos);
            alSourcef(s, AL_ROLLOFF_FACTOR, std::min(p.spatialBlend, 1.0f));
        }
    }

    ALuint takeSource() {
        if (!free_.empty()) {
            ALuint s = free_.back();
            free_.pop_back();
            return s;
        }
        if (created_ >= maxVoices_) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            maxVoices_ = created_;  // the device has fewer sources than it claimed
            return 0;
        }
        ++created_;
        return s;
    }

    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);  // also unqueues a stream's buffers
        free_.push_back(v.source);
        v.clip.reset();
        if (v.stream) {
            alDeleteBuffers(kStreamBuffers, v.stream->buffers.data());
            v.stream.reset();
        }
    }

    ALuint bufferFor(const ClipPtr& clip) {
        auto it = buffers_.find(clip->id());
        if (it != buffers_.end()) return it->second.name;
        alGetError();
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (alGetError() != AL_NO_ERROR) {
            LogWarningf("audio", "no buffer for '%s'", clip->name().c_str());
            return 0;
        }
        bool stereo = clip->channels() == 2;
        if (clip->format() == SampleFormat::Int16) {
            const auto& s = clip->int16Samples();
            alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip->frequency());
        } else if (floatBuffers_) {
            const auto& s = clip->floatSamples();
            alBufferData(name, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(float)), clip->frequency());
        } else {
            std::vector<int16_t> s = FloatToInt16(clip->floatSamples());
            alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                         static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip->frequency());
        }
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            LogWarningf("audio", "could not upload '%s': %s", clip->name().c_str(), alErrorText(e));
            alDeleteBuffers(1, &name);
            return 0;
        }
        buffers_[clip->id()] = Buffer{name, clip};
        // The device holds the samples now; a made clip's own copy would only double them. It
        // is made again (from the sound cache) should another clip of the same sound need it.
        if (const auto& render = clip->render()) render->Release();
        return name;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool floatBuffers_ = false;
    bool disconnectExt_ = false;
    bool disconnected_ = false;
    int maxVoices_ = kSourceCap;
    int created_ = 0;
    VoiceId next_ = 0;
    std::vector<ALuint> free_;
    std::vector<int16_t> scratch_;  // a stream buffer's samples on their way to the device
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_;
};

#if !defined(__EMSCRIPTEN__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA reports every step of its failed search on standard error ("ALSA lib
// confmisc.c:855:(parse_card) cannot find card '0'", eight lines of it) and OpenAL Soft adds its
// own ("AL lib: (EE) ..."). Our "running silent" line says all a player needs, so both are
// turned off before OpenAL's first call, when it reads its settings. Whoever looks into audio
// faults sets ALSOFT_LOGLEVEL (e.g. 3), which leaves both libraries as they are.
void QuietAudioLibraries() {
#if !defined(__EMSCRIPTEN__)  // a browser has neither ALSA nor OpenAL Soft's log
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // OpenAL reaches ALSA's library by soname, so this is the very instance it uses. It stays
        // loaded (never closed) so that the handler does too. Not there (no ALSA): nothing to quiet.
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
            using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
            using SetHandler = int (*)(Handler);
            if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
                set(&IgnoreAlsaMessage);
        }
    });
#endif
}

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string* error) {
    QuietAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio output device could be opened";
        return nullptr;
    }
    // OpenAL Soft sizes its voice table from these: its defaults (256 sources, two effect sends
    // each) cost about 8 MB of mixing state that a game playing at most kSourceCap sounds never
    // touches. We use no effect sends.
#if defined(__EMSCRIPTEN__)
    const ALCint attributes[] = {ALC_MONO_SOURCES, kSourceCap, ALC_STEREO_SOURCES, 4, 0};
#else
    const ALCint attributes[] = {ALC_MONO_SOURCES, kSourceCap, ALC_STEREO_SOURCES, 4, ALC_MAX_AUXILIARY_SENDS, 0, 0};
#endif
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the audio device opened but no context could be made on it";
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace engine
