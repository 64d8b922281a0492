#include "game/level/Win.h"

#include "game/ads/Admob.h"
#include "game/ads/AdsDuration.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "game/ui/UIFader.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(Win)

void Win::describe(engine::TypeBuilder<Win>& t) { t.op("Next", &Win::Next).op("Ads", &Win::Ads); }

void Win::Start() { StartCoroutine(AdsOnceRead(), "AdsOnceRead"); }

engine::Routine Win::AdsOnceRead() {
    // The fade that brings the screen in, then the time to read it: no ad covers "YOU WIN!"
    // before the player has seen it.
    co_await engine::WaitUntil{[this] {
        UIFader* fader = FindObjectOfType<UIFader>();
        return !fader || fader->activeFades() == 0;
    }};
    shownAt_ = time().realtimeSinceStartup;
    co_await engine::WaitRealtime{engine::Services::Of(world()).ads().settings().resultReadSeconds};
    Ads();
}

double Win::shownFor() const { return shownAt_ < 0 ? -1.0 : time().realtimeSinceStartup - shownAt_; }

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
