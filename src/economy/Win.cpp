#include "economy/Win.h"

#include "economy/MenuAds.h"
#include "frame/GlobalAudioPlayer.h"
#include "frame/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Win)

void Win::describe(engine::TypeBuilder<Win>& t) { t.op("Next", &Win::Next).op("Ads", &Win::Ads); }

void Win::Start() { Ads(); }

void Win::Next() {
    if (loadInProgress()) return;
    MenuAds::Admob(world());
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kNum, prefs.GetInt(PrefKeys::kNum) + 1);
    prefs.SetInt(PrefKeys::kCash, prefs.GetInt(PrefKeys::kCash) + kReward);
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    LoadScene(world().sceneName());
    Ads();
}

void Win::Ads() { MenuAds::Ads(world()); }

}  // namespace game
