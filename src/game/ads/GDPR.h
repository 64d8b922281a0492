#pragma once
// The data-protection consent panel: shown from the scene's start until the player accepts it
// once; the acceptance is kept in the stored flag PrefKeys::kConsent (1 = accepted) and the
// panel never shows again, not even for one frame of a later scene (the flag is checked when
// the component wakes, before the first frame is drawn, and then every frame). The answer
// reaches the ad networks: personalised ads only after acceptance.
//
// The settings screen can show the panel again (ShowAgain); it then stays until accepted again
// or closed.

#include "platform/core/World.h"

namespace game {

class GDPR : public engine::Component {
    FB_COMPONENT(GDPR, engine::Component)
public:
    engine::Ref<engine::GameObject> pan;
    int check = 0;  // the flag as read in the last frame

    void OnClick();
    void ShowAgain();
    void ClosePanel();

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<GDPR>& t);

private:
    void apply();
    bool reviewing_ = false;
};

}  // namespace game
