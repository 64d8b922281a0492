#include "game/ads/GDPR.h"

#include "game/base/GlobalAudioPlayer.h"
#include "game/base/PrefKeys.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(GDPR)

void GDPR::describe(engine::TypeBuilder<GDPR>& t) {
    t.field("pan", &GDPR::pan)
        .field("check", &GDPR::check)
        .op("OnClick", &GDPR::OnClick)
        .op("ShowAgain", &GDPR::ShowAgain)
        .op("ClosePanel", &GDPR::ClosePanel);
}

void GDPR::Awake() { apply(); }
void GDPR::Update() { apply(); }

void GDPR::apply() {
    check = world().prefs().GetInt(PrefKeys::kConsent);
    const bool accepted = check == 1;
    engine::AdNetworks& ads = engine::Services::Of(world()).ads();
    const engine::AdConsent consent = accepted ? engine::AdConsent::Personalised : engine::AdConsent::NonPersonalised;
    if (ads.consent() != consent) ads.SetConsent(consent);
    if (accepted && !reviewing_)
        if (engine::GameObject* panel = pan.get()) panel->SetActive(false);
}

void GDPR::OnClick() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    world().prefs().SetInt(PrefKeys::kConsent, 1);
    reviewing_ = false;
}

void GDPR::ShowAgain() {
    reviewing_ = true;
    if (engine::GameObject* panel = pan.get()) panel->SetActive(true);
}

void GDPR::ClosePanel() {
    if (!reviewing_) return;  // before the first acceptance the panel stays until accepted
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    reviewing_ = false;
    if (engine::GameObject* panel = pan.get()) panel->SetActive(false);
}

}  // namespace game
