#pragma once
// The ears of the scene, usually on the camera. The first active listener is the one heard;
// with none, the listener stays where the last one was (the origin at first).

#include "platform/core/World.h"

namespace engine {

class AudioSubsystem;

class AudioListener : public Component {
    FB_COMPONENT(AudioListener, Component)
public:
    static void describe(TypeBuilder<AudioListener>& t);

    void Awake() override;
    void OnDestroy() override;

private:
    AudioSubsystem* audio_ = nullptr;
};

}  // namespace engine
