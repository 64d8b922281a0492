/*
 * Connects a World's audio components to its AudioSystem. Components register raw pointers and
 * must unregister before they die; EndFrame then pushes their state into the system and lets it
 * advance.
 */
#include "platform/audio/AudioSubsystem.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace engine {

// After rendering's EndFrame would not matter; audio only needs LateUpdate to be done.
FB_REGISTER_SUBSYSTEM(AudioSubsystem, 300)

namespace {
std::atomic<AudioOutput> defaultOutput{AudioOutput::Null};
}

// The default output is read once, here; changing it later leaves this world's system as it is.
AudioSubsystem::AudioSubsystem(World&) : system_(AudioSystem::Create(defaultOutput.load())) {}

AudioSubsystem::~AudioSubsystem() = default;

void AudioSubsystem::SetDefaultOutput(AudioOutput output) { defaultOutput = output; }
AudioOutput AudioSubsystem::DefaultOutput() { return defaultOutput.load(); }

void AudioSubsystem::UseSystem(std::unique_ptr<AudioSystem> system) {
    // Sources keep their ids only within one system: make new ones in the new system.
    std::unique_ptr<AudioSystem> old = std::move(system_);
    system_ = std::move(system);
    // Only settings carry over, so a source that was playing stays silent until played again. The
    // old system lives until the return, and its destructor stops its voices.
    for (AudioSource* s : sources_) s->Rebind(*system_);
}

void AudioSubsystem::EndFrame(World& world) {
    for (AudioListener* l : listeners_) {
        if (!l->isActiveAndEnabled()) continue;
        system_->SetListener(l->transform().position(), l->transform().rotation());
        break;
    }
    // Settings go in before Update, so voices started there use this frame's positions and
    // volumes.
    for (AudioSource* s : sources_)
        if (s->isActiveAndEnabled()) s->Sync();
    system_->Update(world.time.unscaledDeltaTime);
    // The first frame counts to 1 and skips this; from the second on it runs each frame and
    // returns early when nothing is new.
    if (++frames_ > 1) system_->PrefetchEffects();
}

void AudioSubsystem::Register(AudioSource* source) { sources_.push_back(source); }
void AudioSubsystem::Unregister(AudioSource* source) { std::erase(sources_, source); }
void AudioSubsystem::Register(AudioListener* listener) { listeners_.push_back(listener); }
void AudioSubsystem::Unregister(AudioListener* listener) { std::erase(listeners_, listener); }

}  // namespace engine
