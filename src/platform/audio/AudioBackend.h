#pragma once
// The contract every audio backend implements: voices (one playing clip each, on a hardware
// source), and one listener. The backend knows nothing of components, mixer groups or logical
// sources; AudioSystem builds those on top and hands it final values.
//
// Coordinates are the engine's (left-handed, Y up, +Z forward); a backend converts to its API.
// Everything is called from the main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace engine {

// Zero is never a valid voice. Ids are not reused within one backend.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// Everything a voice plays with. gain is final (source volume x one-shot scale x mixer);
// volume and group are carried along so the null backend's record says where gain came from.
struct VoiceParams {
    float gain = 1.0f;
    float volume = 1.0f;
    std::string group;
    float pitch = 1.0f;
    bool loop = false;
    // 0 = flat: played at the listener, no attenuation, no panning. 1 = fully positioned.
    // In between, the distance attenuation is scaled down (the rolloff is the blend).
    float spatialBlend = 0.0f;
    Vector3 position;
    // Inverse-distance attenuation, clamped: full volume up to minDistance (the reference
    // distance), gain = min / d beyond it, constant again past maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    bool operator==(const VoiceParams&) const = default;
};

struct ListenerParams {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const ListenerParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "openal" or "null": shown in logs and the automation dump.
    virtual std::string_view name() const = 0;
    // True when nothing is heard (the null backend).
    virtual bool silent() const = 0;
    // How many voices can play at once; AudioSystem steals or refuses beyond this.
    virtual int maxVoices() const = 0;

    // Starts the clip; returns 0 when it could not (no free source, upload failed).
    virtual VoiceId Start(const ClipPtr& clip, const VoiceParams& params) = 0;
    // New parameters for a playing or paused voice; ignored for a stopped one.
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Stops and forgets the voice; later calls with its id are ignored.
    virtual void Stop(VoiceId voice) = 0;
    // Stopped also for ids the backend never gave or has forgotten.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip (wrapped for loops); 0 for a stopped voice.
    virtual float PlaybackTime(VoiceId voice) const = 0;

    virtual void SetListener(const ListenerParams& listener) = 0;

    // Once per frame with the real seconds elapsed: finished voices are reaped here.
    virtual void Advance(float realDeltaSeconds) = 0;

    // The parameters the backend is actually using for a live voice, read back from the
    // backend's own state (diagnostics, tests); empty for a stopped voice.
    virtual std::optional<VoiceParams> Inspect(VoiceId voice) const = 0;

    // True when the backend copies a clip's samples into buffers of its own (a device): made
    // clips it has not played yet need not be held in memory beside the sound cache.
    virtual bool keepsCopies() const { return false; }
};

// The gain the distance model gives a voice at `distance` from the listener.
inline float DistanceGain(float distance, float minDistance, float maxDistance, float spatialBlend) {
    if (spatialBlend <= 0.0f || minDistance <= 0.0f) return 1.0f;
    float d = Mathf::Clamp(distance, minDistance, Mathf::Max(minDistance, maxDistance));
    return minDistance / (minDistance + Mathf::Clamp01(spatialBlend) * (d - minDistance));
}

}  // namespace engine
