/*
 * Requests ads by two separate routes, the shared rotation step and the Admob instance, and
 * rebuilds the status line from the store every frame, so a changed slot shows without any
 * notification.
 */
#include "examples/AdsDemo.h"

#include "game/ads/Admob.h"
#include "game/ads/AdsDuration.h"
#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(AdsDemo)

void AdsDemo::describe(engine::TypeBuilder<AdsDemo>& t) {
    t.field("status", &AdsDemo::status)
        .field("spinner", &AdsDemo::spinner)
        .field("degreesPerSecond", &AdsDemo::degreesPerSecond)
        .op("Ads", &AdsDemo::Ads)
        .op("NextLevelAd", &AdsDemo::NextLevelAd);
}

void AdsDemo::Ads() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    game::Ads(*this);
}

void AdsDemo::NextLevelAd() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    // With no Admob instance the click is the only effect.
    if (Admob* a = Admob::Instance.get()) a->showInterstitial();
}

void AdsDemo::Update() {
    if (engine::Transform* s = spinner.get())
        s->SetLocalRotation(engine::Quaternion::Euler(0, degreesPerSecond * time().time, 0));
    engine::Text* t = status.get();
    if (!t) return;
    engine::Prefs& prefs = world().prefs();
    const int slot = prefs.GetInt(PrefKeys::kADS);
    // Slots 1 to 4 name a network; any other value, such as 10, reads as held.
    std::string next = slot >= 1 && slot <= 4 ? "network " + std::to_string(slot) : "held";
    t->text = "Next ad: " + next + "   |   FB " + std::to_string(prefs.GetInt(PrefKeys::kFB)) + "  FB2 " +
              std::to_string(prefs.GetInt(PrefKeys::kFB2)) + "   |   ads " +
              engine::AdConsentName(engine::Services::Of(world()).ads().consent());
}

}  // namespace game
