/*
 * Starts the furthest unlocked level through LevelFlow; if that returns false, loads the scene
 * FirstScene gives, with kFallback passed as its default.
 */
#include "game/menus/PlayOn.h"

#include "game/base/GlobalAudioPlayer.h"
#include "game/level/LevelFlow.h"

namespace game {

FB_REGISTER_COMPONENT(PlayOn)

void PlayOn::describe(engine::TypeBuilder<PlayOn>& t) { t.op("Resume", &PlayOn::Resume); }

void PlayOn::Resume() {
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    if (LevelFlow::Play(world(), *this, LevelFlow::FirstId(world()))) return;
    LoadScene(LevelFlow::FirstScene(world(), kFallback));
}

}  // namespace game
