#pragma once
// The pointing hand that invites the player on to the next fight once a wave is cleared. When
// activated it waits `delayBeforeStart`, then repeats a fade cycle of its picture (1 / speed
// seconds, opacity by `alphaCurve` over the cycle) until deactivated; the cycle in progress then
// runs out and the picture is hidden. `sfx`, when set, sounds at every cycle start. An optional
// `caption` (a "GO!" under the hand) shows and fades with the picture, in its own colour.

#include <string>

#include "platform/core/Curve.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace game {

class HandPointer : public engine::Component {
    FB_COMPONENT(HandPointer, engine::Component)
public:
    engine::Ref<engine::Image> sprite;
    engine::Ref<engine::Graphic> caption;
    float speed = 0.8f;
    float delayBeforeStart = 1.0f;
    std::string sfx;
    engine::AnimationCurve alphaCurve;
    bool HandActive = false;

    void ActivateHandPointer();
    void DeActivateHandPointer();

    void Awake() override;
    void Update() override;

    static void describe(engine::TypeBuilder<HandPointer>& t);

private:
    void show(bool on, float alpha);

    float t = 0;
    float captionAlpha_ = 1;  // the caption's own opacity, scaled by the cycle's
    float startTime = 0;
};

}  // namespace game
