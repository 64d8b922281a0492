/*
 * Forwards static sound calls to the registered AudioPlayer, which does the name lookup and the
 * playing.
 */
#include "game/base/GlobalAudioPlayer.h"

#include "game/base/AudioPlayer.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_CLASS_WIDE(GlobalAudioPlayer::audioPlayer, engine::Ref<AudioPlayer>)

void GlobalAudioPlayer::PlaySFX(const std::string& sfxName) {
    // The reference is resolved on each call because the player can vanish with its scene.
    // Dropping empty names here keeps an unset sound field from logging a missing effect.
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFX(sfxName);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position);
}

void GlobalAudioPlayer::PlaySFXAtPosition(const std::string& sfxName, engine::Vector3 position,
                                          engine::GameObject* parent) {
    if (AudioPlayer* p = audioPlayer.get(); p && !sfxName.empty()) p->playSFXAtPosition(sfxName, position, parent);
}

void GlobalAudioPlayer::PlayMusic(const std::string& musicName) {
    if (AudioPlayer* p = audioPlayer.get()) p->playMusic(musicName);
}

}  // namespace game
