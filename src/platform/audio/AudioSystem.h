#pragma once
// The engine's audio service: logical sources over a backend's voices, mixer groups and the
// listener. One instance lives in the engine object; tests make their own over a
// NullAudioBackend.
//
// A logical source owns at most one "main" voice (Play: its clip, looping if asked) and any
// number of one-shot voices (PlayOneShot: any clip, never looping, overlapping freely). Its
// volume, pitch, position and 3D settings apply live to all of its voices, as do mixer
// changes. When the backend runs out of voices the oldest non-looping voice is cut to make
// room; when every voice loops the new sound is refused with a log line.
//
// Synthesised clips may not have their samples yet (AudioClip::ready). A short one is made on
// the spot when played; a slow one (music) is handed to the worker and its voice starts at the
// first Update after the samples are there - it counts as playing meanwhile. The silent
// backend needs no samples and starts every clip at once, which keeps headless runs
// repeatable. PrefetchEffects() hands every effect still to be made to the worker.
//
// Main thread only (the worker it owns touches nothing but the renders it is given).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipPrefetcher.h"

namespace engine {

class NullAudioBackend;

// Zero is never a valid source.
using SourceId = uint32_t;

struct SourceSettings {
    ClipPtr clip{};
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Mixer group name; empty routes to master only.
    std::string group{};
    Vector3 position{};
};

enum class AudioOutput {
    Null,    // silent and recording (headless runs, tests)
    Device,  // the default device through OpenAL; falls back to Null with a log line
};

class AudioSystem {
public:
    // Device output that cannot open logs one warning and runs on the null backend.
    static std::unique_ptr<AudioSystem> Create(AudioOutput output);
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() { return *backend_; }
    // The recording backend when running silent, else nullptr.
    NullAudioBackend* recorder();

    const AudioMixer& mixer() const { return mixer_; }
    void AddMixerGroup(std::string_view name) { mixer_.AddGroup(name); }
    bool SetGroupVolume(std::string_view group, float volume);
    void SetMasterVolume(float volume);
    // Every voice silent (or back at its volume), the master volume left as it is.
    void SetHushed(bool hushed);
    bool hushed() const { return mixer_.hushed(); }

    SourceId CreateSource(const SourceSettings& settings = {});
    // Stops its voices. Unknown ids are ignored.
    void DestroySource(SourceId source);
    bool HasSource(SourceId source) const { return sources_.count(source) != 0; }
    // Applies to the voices already playing. A new clip stops the main voice (one-shots go on).
    void Configure(SourceId source, const SourceSettings& settings);
    void SetPosition(SourceId source, Vector3 position);
    const SourceSettings* settings(SourceId source) const;

    // Starts the source's clip from the beginning, or resumes it when paused. False when the
    // source has no clip or no voice could be had.
    bool Play(SourceId source);
    // Stops the main voice and every one-shot of the source.
    void Stop(SourceId source);
    // Pauses or resumes every voice of the source.
    void Pause(SourceId source);
    void UnPause(SourceId source);
    // Plays `clip` once at volume x volumeScale, overlapping whatever the source plays.
    bool PlayOneShot(SourceId source, const ClipPtr& clip, float volumeScale = 1.0f);
    // True while any voice of the source plays (paused voices do not count).
    bool IsPlaying(SourceId source) const;
    bool IsPaused(SourceId source) const;
    // Seconds into the main voice's clip; 0 when it does not play.
    float Time(SourceId source) const;
    // Live voices (main and one-shots) of a source.
    int VoiceCount(SourceId source) const;
    int ActiveVoices() const { return static_cast<int>(voices_.size()); }

    void SetListener(Vector3 position, Quaternion rotation);
    const ListenerParams& listener() const { return listener_; }

    // Once per frame with the real seconds elapsed: reaps voices that have ended and starts
    // those whose samples have arrived.
    void Update(float realDeltaSeconds);

    // Queues every effect clip of the process whose samples are still to be made on the
    // worker (cheap when there is nothing new since the last call).
    void PrefetchEffects();
    // Blocks until the worker has nothing left to do (tests, benchmarks).
    void WaitForRenders() { prefetcher_.WaitIdle(); }
    // Plays asked for whose clip is still being made.
    int WaitingVoices() const { return static_cast<int>(waiting_.size()); }

private:
    struct Source {
        SourceSettings settings;
        VoiceId main = 0;
        bool paused = false;
    };
    struct Voice {
        SourceId source = 0;
        float scale = 1.0f;
        bool main = false;
        uint64_t order = 0;
    };
    // A play whose clip is still being made.
    struct Waiting {
        SourceId source = 0;
        ClipPtr clip;
        float scale = 1.0f;
        bool main = false;
    };

    VoiceParams paramsFor(const Source& s, const Voice& v) const;
    // 0 also when the play was put off until its clip is made (see `waiting_`).
    VoiceId startVoice(SourceId id, Source& s, const ClipPtr& clip, bool main, float scale);
    VoiceId startNow(SourceId id, Source& s, const ClipPtr& clip, bool main, float scale);
    void dropWaiting(SourceId source, bool mainOnly);
    bool waitingMain(SourceId source) const;
    void startArrived();
    bool makeRoom();
    void stopVoice(VoiceId voice);
    void pushParams(SourceId id, const Source& s);
    void pushAll();
    void checkGroup(const std::string& group);

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    std::unordered_map<SourceId, Source> sources_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_set<std::string> warnedGroups_;
    ListenerParams listener_;
    SourceId nextSource_ = 0;
    uint64_t order_ = 0;
    bool warnedFull_ = false;
    std::vector<Waiting> waiting_;
    uint64_t prefetchedGeneration_ = UINT64_MAX;
    // Last: joined first when the system goes.
    ClipPrefetcher prefetcher_;
};

}  // namespace engine
