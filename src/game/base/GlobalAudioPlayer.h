#pragma once
// The entry points game components play sounds through. They forward to the audio player that
// registered itself last; while none is registered, or once it has been destroyed with its
// scene, every call does nothing.

#include <string>

#include "platform/core/World.h"

namespace game {

class AudioPlayer;

class GlobalAudioPlayer {
public:
    GlobalAudioPlayer() = delete;

    static engine::Ref<AudioPlayer> audioPlayer;

    // Empty names are ignored.
    static void PlaySFX(const std::string& sfxName);
    static void PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position);
    static void PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position, engine::GameObject* parent);
    // An empty name is passed on (the player still makes its silent music object).
    static void PlayMusic(const std::string& musicName);
};

}  // namespace game
