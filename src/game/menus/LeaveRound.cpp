/*
 * Freezes the round while the leave question is open and puts everything back afterwards. Ask
 * saves the time scale, the pause flag and the visible touch controls before changing them. Stay,
 * Leave and OnDisable all go through resume, which restores them once, guarded by asking_.
 */
#include "game/menus/LeaveRound.h"

#include "game/base/GamePause.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/ui/UIManager.h"

namespace game {

FB_REGISTER_COMPONENT(LeaveRound)

void LeaveRound::describe(engine::TypeBuilder<LeaveRound>& t) {
    t.field("panel", &LeaveRound::panel)
        .field("leaveTo", &LeaveRound::leaveTo)
        .op("Ask", &LeaveRound::Ask)
        .op("Stay", &LeaveRound::Stay)
        .op("Leave", &LeaveRound::Leave);
}

void LeaveRound::Ask() {
    // A second Ask would save the frozen state, scale 0 and paused, as the state to go back to.
    if (asking_) return;
    asking_ = true;
    restoreScale_ = time().timeScale;
    wasPaused_ = GamePause::paused;
    time().timeScale = 0.0f;
    GamePause::paused = true;
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    if (UIManager* ui = FindObjectOfType<UIManager>())
        for (const UI_Screen& screen : ui->UIMenus)
            if (screen.UI_Name == UIManager::kTouchControls && screen.UI_Gameobject && screen.UI_Gameobject->activeSelf()) {
                hiddenControls_ = screen.UI_Gameobject;
                screen.UI_Gameobject->SetActive(false);
            }
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

void LeaveRound::resume() {
    // Without a question open the saved values are stale, so a later OnDisable must not write them
    // back.
    if (!asking_) return;
    asking_ = false;
    time().timeScale = restoreScale_;
    GamePause::paused = wasPaused_;
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    if (engine::GameObject* controls = hiddenControls_.get()) controls->SetActive(true);
    hiddenControls_ = {};
}

void LeaveRound::Stay() {
    resume();
    GlobalAudioPlayer::PlaySFX("ButtonClick");
}

void LeaveRound::Leave() {
    resume();
    // Leaving from a pause: the round is over, nothing is paused any more.
    GamePause::paused = false;
    // Asked during a pause, the saved scale was 0 and resume has just restored it, so time is
    // started here. A slow motion of 0.5 would be left at 0.5.
    if (time().timeScale == 0.0f) time().timeScale = 1.0f;
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(leaveTo);
}

void LeaveRound::OnDisable() { resume(); }

}  // namespace game
