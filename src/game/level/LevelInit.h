#pragma once
// The entry of the game's own logic in every playable scene. When it is created (before the
// first frame) it applies the settings asset (time scale, frame rate), creates from their
// templates the managers the scene lacks and is configured to create (audio player, input
// manager, UI, game camera), schedules the level music 1.0 s of game time later and shows the
// start screen. Nothing it creates survives a scene load: each scene builds its own again.
//
// The flags and the start screen are read only while it is created; On, Off and changer called
// later change nothing in the running scene.

#include <memory>
#include <string>

#include "game/base/GameSettings.h"
#include "platform/core/World.h"

namespace game {

class LevelInit : public engine::Component {
    FB_COMPONENT(LevelInit, engine::Component)
public:
    static constexpr const char* kAudioPlayerTemplate = "AudioPlayer";
    static constexpr const char* kInputManagerTemplate = "InputManager";
    static constexpr const char* kUITemplate = "UI";
    static constexpr const char* kGameCameraTemplate = "GameCamera";

    std::string LevelMusic = "Music";
    std::string showMenuAtStart1;  // empty: no start screen
    bool playMusic = true;
    bool createInputManager = false;
    bool createUI = false;
    bool createAudioPlayer = false;  // also gates the music
    bool createGameCamera = false;

    // Plays LevelMusic on the audio player this bootstrap created itself; a scene that brought
    // its own audio player gets no level music from here.
    void PlayMusic();
    void ShowMenuAtStart();
    void On() { createAudioPlayer = true; }
    void Off() { createAudioPlayer = false; }
    void changer() { showMenuAtStart1 = "FarstScren"; }

    void Awake() override;

    static void describe(engine::TypeBuilder<LevelInit>& t);

private:
    engine::GameObject* createFromTemplate(const char* name);

    engine::Ref<engine::GameObject> audioplayer;
    std::shared_ptr<const GameSettings> settings;
};

}  // namespace game
