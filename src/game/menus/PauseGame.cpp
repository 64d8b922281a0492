/*
 * Stops and restarts the game from the HUD, by button or when the app leaves the foreground. Pause
 * and play are a pair sharing hiddenControls_, which holds the touch controls from one to the
 * other. Restart goes through play before it loads the scene.
 */
#include "game/menus/PauseGame.h"

#include "game/base/GamePause.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/ui/UIManager.h"
#include "platform/services/Services.h"

namespace game {

FB_REGISTER_COMPONENT(PauseGame)

void PauseGame::describe(engine::TypeBuilder<PauseGame>& t) {
    t.field("panel", &PauseGame::panel).op("Pause", &PauseGame::Pause).op("play", &PauseGame::play).op(
        "Restart", &PauseGame::Restart);
}

void PauseGame::OnEnable() {
    engine::Services::Of(world()).app().stateChanged.Subscribe(this, &PauseGame::onAppState);
}

void PauseGame::OnDisable() {
    engine::Services::Of(world()).app().stateChanged.UnsubscribeAll(this);
    UISceneLoader::OnDisable();
}

void PauseGame::onAppState(engine::AppState state) {
    // The flag is shared with the leave question, so going to the background while either is open
    // does not put a second panel on top.
    if (state == engine::AppState::Background && !GamePause::paused) Pause();
}

void PauseGame::Pause() {
    time().timeScale = 0.0f;
    GamePause::paused = true;
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    // The fight's buttons would sit above the panel and still take touches: hidden while paused,
    // and given back as they were.
    if (UIManager* ui = FindObjectOfType<UIManager>())
        for (const UI_Screen& screen : ui->UIMenus)
            if (screen.UI_Name == UIManager::kTouchControls && screen.UI_Gameobject &&
                screen.UI_Gameobject->activeSelf()) {
                // A second Pause finds the controls inactive and keeps the reference already
                // stored.
                hiddenControls_ = screen.UI_Gameobject;
                screen.UI_Gameobject->SetActive(false);
            }
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

void PauseGame::play() {
    time().timeScale = 1.0f;
    GamePause::paused = false;
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    if (engine::GameObject* controls = hiddenControls_.get()) controls->SetActive(true);
    // Cleared so that a later play() does not show controls that its own pause never hid.
    hiddenControls_ = {};
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

void PauseGame::Restart() {
    play();
    LoadScene(world().sceneName());
}

}  // namespace game
