/*
 * Two components play a coin burst that they refer to but do not own. Each places it on the icon
 * once, in Start, and each play goes through the same coroutine that stops it later. The icon's
 * position is copied and not followed, so an icon that moves afterwards leaves the burst behind.
 */
#include "game/shop/CoinBursts.h"

namespace game {

FB_REGISTER_COMPONENT(coinseffect)
FB_REGISTER_COMPONENT(coinseffectOnStart)

engine::Routine StopCoinBurstAfter(engine::Ref<UICoinBurst> burst, float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Looked up after the wait, not before it: the burst can be destroyed while the coroutine
    // sleeps, and a raw pointer taken earlier would then dangle.
    if (UICoinBurst* b = burst.get()) b->Stop();
}

namespace {
// Without an icon the burst keeps the position it already has.
void moveOnto(UICoinBurst& burst, const engine::Ref<engine::Transform>& icon) {
    if (engine::Transform* t = icon.get()) burst.transform().SetPosition(t->position());
}
}  // namespace

void coinseffect::describe(engine::TypeBuilder<coinseffect>& t) {
    t.field("coineffect", &coinseffect::coineffect)
        .field("coinImage", &coinseffect::coinImage)
        .op("PlayEffectCoins", &coinseffect::PlayEffectCoins);
}

void coinseffect::Start() {
    UICoinBurst* burst = coineffect.get();
    if (!burst) return;
    burst->Stop();
    moveOnto(*burst, coinImage);
}

void coinseffect::PlayEffectCoins() {
    UICoinBurst* burst = coineffect.get();
    if (!burst) return;
    burst->Play();
    StartCoroutine(StopCoinBurstAfter(coineffect, kCoinBurstSeconds));
}

void coinseffectOnStart::describe(engine::TypeBuilder<coinseffectOnStart>& t) {
    t.field("coineffect", &coinseffectOnStart::coineffect)
        .field("coinImage", &coinseffectOnStart::coinImage)
        .op("actul", &coinseffectOnStart::actul);
}

void coinseffectOnStart::Start() {
    UICoinBurst* burst = coineffect.get();
    if (!burst) return;
    // Placed before it plays, so that the burst begins at the icon.
    moveOnto(*burst, coinImage);
    actul();
}

void coinseffectOnStart::actul() {
    UICoinBurst* burst = coineffect.get();
    if (!burst) return;
    burst->Play();
    StartCoroutine(StopCoinBurstAfter(coineffect, kCoinBurstSeconds));
}

}  // namespace game
