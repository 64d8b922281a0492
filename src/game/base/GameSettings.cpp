/*
 * Binds the settings fields to their names for reflection and fetches the asset by its fixed name.
 */
#include "game/base/GameSettings.h"

#include "platform/data/Resources.h"

namespace game {

FB_REGISTER_RECORD(GameSettings)

void GameSettings::describe(engine::TypeBuilder<GameSettings>& t) {
    t.field("timeScale", &GameSettings::timeScale)
        .field("framerate", &GameSettings::framerate)
        .field("showFPSCounter", &GameSettings::showFPSCounter)
        .field("MusicVolume", &GameSettings::MusicVolume)
        .field("SFXVolume", &GameSettings::SFXVolume)
        .field("HitStopAndShake", &GameSettings::HitStopAndShake);
}

std::shared_ptr<const GameSettings> GameSettings::Load() {
    // The result is read-only and may be null, so callers test it first, as AudioPlayer::Awake
    // does.
    return engine::Resources::Load<GameSettings>(kAssetName);
}

}  // namespace game
