/*
 * Offers this component to the world's audio service from Awake until OnDestroy; registration
 * order decides which of several active listeners is heard.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSubsystem.h"

namespace engine {

FB_REGISTER_COMPONENT(AudioListener)

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

void AudioListener::Awake() {
    audio_ = world().GetSubsystem<AudioSubsystem>();
    if (audio_) audio_->Register(this);
}

void AudioListener::OnDestroy() {
    if (audio_) audio_->Unregister(this);
    audio_ = nullptr;
}

}  // namespace engine
