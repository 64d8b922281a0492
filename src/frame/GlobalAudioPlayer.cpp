/*
 * Plays sounds and music from anywhere through one class-wide AudioPlayer reference, which each
 * call resolves afresh, so a call made while no player is set does nothing.
 */
#include "frame/GlobalAudioPlayer.h"

#include "frame/AudioPlayer.h"

namespace game {

engine::Ref<AudioPlayer> GlobalAudioPlayer::audioPlayer;

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFX(sfxName);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position,
                                          engine::GameObject* parent) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position, parent);
}

// An empty name is dropped for sounds but passed on to the player for music, which decides what it
// means.
void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
    if (AudioPlayer* p = audioPlayer.get()) p->playMusic(musicName);
}

void GlobalAudioPlayer::Reset() { audioPlayer.reset(); }

}  // namespace game
