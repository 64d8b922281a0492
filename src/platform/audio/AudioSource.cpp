/*
 * Mirrors the component's plain fields into a logical source of the AudioSystem, addressed by id_.
 * Awake creates that source, Sync copies the fields over, and OnDestroy removes it. Calls go
 * through system(), which gives null before Awake, after OnDestroy or in a world without audio, so
 * they then do nothing.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(AudioSource)

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::Play)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}

void AudioSource::Awake() {
    audio_ = world().GetSubsystem<AudioSubsystem>();
    if (!audio_) return;
    // The id is made before registering, so the service's list holds sources that already exist in
    // its system.
    id_ = audio_->system().CreateSource(settings());
    audio_->Register(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Besides live voices, this drops plays still waiting for samples and clears the paused state.
    if (AudioSystem* s = system()) s->Stop(id_);
}

void AudioSource::OnDestroy() {
    if (!audio_) return;
    audio_->system().DestroySource(id_);
    audio_->Unregister(this);
    audio_ = nullptr;
    // With audio_ null and id_ zero, a later call finds no system and a second OnDestroy returns
    // at once.
    id_ = 0;
}

void AudioSource::Play() {
    AudioSystem* s = system();
    if (!s || !isActiveAndEnabled()) return;
    // The system plays the clip it has stored, so a field changed since the last frame must be
    // copied over first.
    Sync();
    s->Play(id_);
}

void AudioSource::Stop() {
    if (AudioSystem* s = system()) s->Stop(id_);
}

void AudioSource::Pause() {
    if (AudioSystem* s = system()) s->Pause(id_);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = system()) s->UnPause(id_);
}

void AudioSource::PlayOneShot(const ClipPtr& oneShot, float volumeScale) {
    AudioSystem* s = system();
    if (!s || !oneShot || !isActiveAndEnabled()) return;
    Sync();
    s->PlayOneShot(id_, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = system();
    return s && s->IsPlaying(id_);
}

float AudioSource::time() const {
    AudioSystem* s = system();
    return s ? s->Time(id_) : 0.0f;
}

void AudioSource::Sync() {
    if (AudioSystem* s = system()) s->Configure(id_, settings());
}

SourceSettings AudioSource::settings() const {
    SourceSettings s;
    s.clip = clip;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.spatialBlend = spatialBlend;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    s.group = outputAudioMixerGroup;
    // The position is read from the transform at the time of the call, so a moving source is only
    // as current as its last Sync.
    s.position = transform().position();
    return s;
}

AudioSystem* AudioSource::system() const { return audio_ && id_ ? &audio_->system() : nullptr; }

}  // namespace engine
