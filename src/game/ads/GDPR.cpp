#include "game/ads/GDPR.h"

#include "game/ads/AdKeys.h"
#include "game/base/GlobalAudioPlayer.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(GDPR)

void GDPR::describe(engine::TypeBuilder<GDPR>& t) {
    t.field("pan", &GDPR::pan)
        .field("check", &GDPR::check)
        .op("OnClick", &GDPR::OnClick)
        .op("Refuse", &GDPR::Refuse)
        .op("ShowAgain", &GDPR::ShowAgain)
        .op("ClosePanel", &GDPR::ClosePanel);
}

GDPR::Answer GDPR::StoredAnswer(const engine::World& world) {
    engine::Prefs& prefs = const_cast<engine::World&>(world).prefs();
    if (prefs.GetInt(PrefKeys::kConsent) == 1) return Answer::Accepted;
    if (prefs.GetInt(AdKeys::kConsentRefused) == 1) return Answer::Refused;
    return Answer::None;
}

void GDPR::Awake() { apply(); }
void GDPR::Update() { apply(); }

void GDPR::tellNetworks() {
    engine::AdNetworks& ads = engine::Services::Of(world()).ads();
    // Personal data only with a yes; before an answer and after a no, none.
    const engine::AdConsent consent = StoredAnswer(world()) == Answer::Accepted ? engine::AdConsent::Personalised
                                                                               : engine::AdConsent::NonPersonalised;
    if (ads.consent() != consent) ads.SetConsent(consent);
}

void GDPR::apply() {
    check = world().prefs().GetInt(PrefKeys::kConsent);
    tellNetworks();
    if (StoredAnswer(world()) != Answer::None && !reviewing_)
        if (engine::GameObject* panel = pan.get()) panel->SetActive(false);
}

void GDPR::answered() {
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    reviewing_ = false;
    tellNetworks();  // every network hears the answer now; the panel goes in the next frame
}

void GDPR::OnClick() {
    world().prefs().SetInt(PrefKeys::kConsent, 1);
    world().prefs().SetInt(AdKeys::kConsentRefused, 0);
    answered();
}

void GDPR::Refuse() {
    // A yes given earlier is withdrawn: the flag no longer says accepted.
    world().prefs().SetInt(PrefKeys::kConsent, 0);
    world().prefs().SetInt(AdKeys::kConsentRefused, 1);
    answered();
}

void GDPR::ShowAgain() {
    reviewing_ = true;
    if (engine::GameObject* panel = pan.get()) panel->SetActive(true);
}

void GDPR::ClosePanel() {
    if (!reviewing_) return;  // before the first answer the panel stays until answered
    GlobalAudioPlayer::PlaySFX("ButtonClick");
    reviewing_ = false;
    if (engine::GameObject* panel = pan.get()) panel->SetActive(false);
}

}  // namespace game
