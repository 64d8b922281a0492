#pragma once
// Whether the player has paused the game (the HUD's pause button, or the app going to the
// background). While paused, effects that give the time scale back when they end (slow motion)
// leave it at 0; only the pause panel's resume sets it running again.

namespace game {

struct GamePause {
    GamePause() = delete;
    static bool paused;
};

}  // namespace game
