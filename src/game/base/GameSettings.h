#pragma once
// The one settings asset of the game (assets/settings/GameSettings.json), read by the level
// bootstrap at every scene start, by the audio player for its volume factors, by frame-rate
// labels and by the slow-motion effect when it restores the time scale.

#include <memory>

#include "platform/data/Reflect.h"

namespace game {

struct GameSettings {
    FB_RECORD(GameSettings)
    float timeScale = 1.0f;
    int framerate = 60;
    bool showFPSCounter = false;
    float MusicVolume = 0.7f;
    float SFXVolume = 0.9f;
    // Hit-stop and camera shake; off for players who get motion-sick.
    bool HitStopAndShake = true;

    static constexpr const char* kAssetName = "GameSettings";
    // The asset, or null (logged by the resource store) when it is missing or unreadable.
    static std::shared_ptr<const GameSettings> Load();

    static void describe(engine::TypeBuilder<GameSettings>& t);
};

}  // namespace game
