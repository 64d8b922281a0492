#pragma once
// A sound emitter on a game object. Its fields are plain and may be changed at any time; the
// audio service applies them to what is playing at the end of the frame (and at once on Play
// and PlayOneShot).
//
// Play() plays `clip` (looping if `loop`), restarting it if it already plays and resuming it
// if paused. PlayOneShot() plays any clip once on top, as often as called: the one-shots
// overlap each other and the main clip, follow the source's volume, pitch and position, and
// never loop. Stop() silences all of them. A disabled or inactive source plays nothing and is
// silenced when it becomes so; playOnAwake plays `clip` each time it becomes enabled.

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace engine {

class AudioSubsystem;

class AudioSource : public Component {
    FB_COMPONENT(AudioSource, Component)
public:
    ClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // 0 = flat (2D), 1 = fully positioned (3D).
    float spatialBlend = 0.0f;
    // Full volume up to minDistance, then inverse-distance falloff until maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // Mixer group name ("Music", "SFX"); empty: master only.
    std::string outputAudioMixerGroup;
    bool playOnAwake = true;

    static void describe(TypeBuilder<AudioSource>& t);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const ClipPtr& oneShot, float volumeScale = 1.0f);
    // True while the clip or any one-shot is audible (not paused, not ended).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The service calls this once per frame; Play and PlayOneShot call it first too.
    void Sync();
    SourceId sourceId() const { return id_; }
    // A new source in another system (the service swapped its backend).
    void Rebind(AudioSystem& system) { id_ = system.CreateSource(settings()); }

private:
    SourceSettings settings() const;
    AudioSystem* system() const;

    AudioSubsystem* audio_ = nullptr;
    SourceId id_ = 0;
};

}  // namespace engine
