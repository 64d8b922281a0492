#pragma once
// The data-protection consent panel, with a choice: ACCEPT (personalised ads) or NO, THANKS (ads
// without personal data), two buttons of one size and weight. Until the player answers, every
// ad network is told "non-personalised". The answer is kept: an acceptance in the stored flag
// PrefKeys::kConsent (1 = accepted), a refusal under AdKeys::kConsentRefused (1 = refused); either
// hides the panel, which then never shows again, not even for one frame of a later scene (the
// answer is read when the component wakes, before the first frame is drawn, and every frame).
// Every answer reaches every ad network at once.
//
// The settings' privacy entry shows the panel again (ShowAgain): the player may change the
// answer at any time, or close it (ClosePanel) and keep the one given.

#include "game/base/PrefKeys.h"
#include "platform/core/World.h"

namespace game {

class GDPR : public engine::Component {
    FB_COMPONENT(GDPR, engine::Component)
public:
    engine::Ref<engine::GameObject> pan;
    int check = 0;  // the flag as read in the last frame

    enum class Answer { None, Accepted, Refused };
    static Answer StoredAnswer(const engine::World& world);

    void OnClick();  // ACCEPT
    void Refuse();   // NO, THANKS
    void ShowAgain();
    void ClosePanel();

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<GDPR>& t);

private:
    void apply();
    void tellNetworks();
    void answered();
    bool reviewing_ = false;
};

}  // namespace game
