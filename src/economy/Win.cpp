#include "economy/Win.h"

#include "frame/GlobalAudioPlayer.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Win)

void Win::describe(engine::TypeBuilder<Win>& t) { t.op("Next", &Win::Next); }

void Win::Next() {
    // Counting twice for one win would skip a level and pay the reward twice.
    if (loadInProgress()) return;
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kNum, prefs.GetInt(PrefKeys::kNum) + 1);
    prefs.SetInt(PrefKeys::kCash, prefs.GetInt(PrefKeys::kCash) + kLevelReward);
    LoadScene(world().sceneName());
}

}  // namespace game
