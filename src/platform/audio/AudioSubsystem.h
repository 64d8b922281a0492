#pragma once
// The audio service of a World: owns the AudioSystem (and so the backend), keeps the
// scene's AudioSource and AudioListener components in step with it once per frame (after
// LateUpdate, so positions are final), and reaps finished voices. From the second frame on
// (the first one is on screen by then) it hands the effects still to be synthesised to the
// audio system's worker, so that loading a scene never waits for the synthesiser.
//
// Components reach it with world().GetSubsystem<AudioSubsystem>().

#include <memory>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Subsystem.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSubsystem : public Subsystem {
public:
    explicit AudioSubsystem(World& world);
    ~AudioSubsystem() override;

    // The output every World made from now on uses: Null by default (headless runs, tests);
    // the windowed runner asks for Device before it creates its World.
    static void SetDefaultOutput(AudioOutput output);
    static AudioOutput DefaultOutput();

    AudioSystem& system() { return *system_; }
    // Replaces the backend (tests; a runner that opens the device late). Live sounds stop.
    void UseSystem(std::unique_ptr<AudioSystem> system);

    void EndFrame(World& world) override;

    // -- for AudioSource / AudioListener --
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);

private:
    std::unique_ptr<AudioSystem> system_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    long long frames_ = 0;
};

}  // namespace engine
