#include "game/level/Win.h"

#include "game/ads/Admob.h"
#include "game/ads/AdsDuration.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Win)

void Win::describe(engine::TypeBuilder<Win>& t) { t.op("Next", &Win::Next).op("Ads", &Win::Ads); }

void Win::Start() { Ads(); }

void Win::Next() {
    if (loadInProgress()) return;
    if (Admob* network = Admob::Instance.get()) network->showInterstitial();
    engine::Prefs& prefs = world().prefs();
    prefs.SetInt(PrefKeys::kNum, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kNum), 1));
    prefs.SetInt(PrefKeys::kCash, PrefKeys::AddSaturated(prefs.GetInt(PrefKeys::kCash), kLevelReward));
    GlobalAudioPlayer::PlaySFX("ButtonStart");
    LoadScene(world().sceneName());
    Ads();
}

void Win::Ads() { game::Ads(*this); }

}  // namespace game
