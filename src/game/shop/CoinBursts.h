#pragma once
// The coin bursts over a coin icon. Each play is stopped 1.48 s of game time later by its own
// timed stop; nothing cancels a pending stop, so a second play within that time is cut short by
// the first one's stop.
//
// coinseffect: stopped and moved onto the icon when it starts; PlayEffectCoins() plays it.
// coinseffectOnStart: moved onto the icon and played when it starts; actul() plays it again.

#include "game/shop/UICoinBurst.h"
#include "platform/core/World.h"

namespace game {

inline constexpr float kCoinBurstSeconds = 1.48f;

// The shared stop: waits `seconds` of game time, then stops the burst (when it still exists).
engine::Routine StopCoinBurstAfter(engine::Ref<UICoinBurst> burst, float seconds);

class coinseffect : public engine::Component {
    FB_COMPONENT(coinseffect, engine::Component)
public:
    engine::Ref<UICoinBurst> coineffect;
    engine::Ref<engine::Transform> coinImage;

    void PlayEffectCoins();

    void Start() override;

    static void describe(engine::TypeBuilder<coinseffect>& t);
};

class coinseffectOnStart : public engine::Component {
    FB_COMPONENT(coinseffectOnStart, engine::Component)
public:
    engine::Ref<UICoinBurst> coineffect;
    engine::Ref<engine::Transform> coinImage;

    void actul();

    void Start() override;

    static void describe(engine::TypeBuilder<coinseffectOnStart>& t);
};

}  // namespace game
