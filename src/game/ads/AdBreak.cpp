#include "game/ads/AdBreak.h"

#include "game/ads/AdSingle.h"
#include "game/ads/InterstitialCap.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/core/ClassWide.h"

namespace game {

FB_REGISTER_COMPONENT(AdBreak)

FB_CLASS_WIDE(AdBreak::Instance, engine::Ref<AdBreak>)

void AdBreak::describe(engine::TypeBuilder<AdBreak>&) {}

void AdBreak::Awake() {
    single_ = ClaimSingle(this, Instance);
    if (!single_) return;
    // At once, within the call that opened the ad: not one more step of play under it.
    engine::Services::Of(world()).ads().interstitialChanged.Subscribe(this, &AdBreak::changed);
}

void AdBreak::Start() {
    if (!single_) return;
    world().DontDestroyOnLoad(&gameObject());
    InterstitialCap::StartSession(world());
}

void AdBreak::OnDestroy() {
    if (!single_) return;
    engine::Services::Of(world()).ads().interstitialChanged.UnsubscribeAll(this);
    if (holding_) release();
}

void AdBreak::changed(bool open) {
    if (open) hold();
    else if (holding_) release();
}

// Every frame under the ad as well: a scene that starts under it, or slow motion that ends,
// sets its own scale; that is the one given back.
void AdBreak::Update() {
    if (!single_) return;
    const bool open = engine::Services::Of(world()).ads().interstitialOpen();
    if (open) hold();
    else if (holding_) release();
}

// Once more after the routines and delayed calls of the frame (a slow motion that ends there):
// the next frame's steps must not run under the ad.
void AdBreak::LateUpdate() { Update(); }

void AdBreak::hold() {
    const float scale = time().timeScale;
    if (!holding_ || scale != 0.0f) heldScale_ = scale;
    holding_ = true;
    time().timeScale = 0.0f;
    if (auto* audio = world().GetSubsystem<engine::AudioSubsystem>()) audio->system().SetHushed(true);
}

void AdBreak::release() {
    holding_ = false;
    time().timeScale = heldScale_;
    if (auto* audio = world().GetSubsystem<engine::AudioSubsystem>()) audio->system().SetHushed(false);
    InterstitialCap::Ended(world());
}

}  // namespace game
