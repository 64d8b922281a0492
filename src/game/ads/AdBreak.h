#pragma once
// An ad is a break in play: while an interstitial or a rewarded video covers the game, game
// time stands still and every sound is hushed; when it closes, the game goes on exactly where
// it was, at the time scale it had (or the one set meanwhile, by a scene that started under the
// ad, or by slow motion that ended). The end of the ad starts the interval before the next one
// (InterstitialCap).
//
// One per run, on the ads' object of the start-up scene; it also starts the session's cap.

#include "platform/core/World.h"

namespace game {

class AdBreak : public engine::Component {
    FB_COMPONENT(AdBreak, engine::Component)
public:
    static engine::Ref<AdBreak> Instance;

    bool holding() const { return holding_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<AdBreak>& t);

private:
    void changed(bool open);
    void hold();
    void release();

    bool single_ = false;
    bool holding_ = false;
    float heldScale_ = 1.0f;
};

}  // namespace game
