/*
 * Opens the named screen through the scene's UIManager after playing a click; with no manager
 * found the screen step is skipped, but the wallet total is still refreshed.
 */
#include "game/menus/ShowScreen.h"

#include "game/base/GlobalAudioPlayer.h"
#include "game/base/Wallet.h"
#include "game/ui/UIManager.h"

namespace game {

FB_REGISTER_COMPONENT(ShowScreen)

void ShowScreen::describe(engine::TypeBuilder<ShowScreen>& t) { t.op("Open", &ShowScreen::Open); }

void ShowScreen::Open(const std::string& name) {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(name);
    Wallet::RefreshTotalLabel(world());
}

}  // namespace game
