/*
 * Turns a tap on Watch into a paid reward in two steps: a Rewarded notice only sets earned_, and
 * the notice that ends the show pays out. watching_ spans the time from ShowRewarded to that end
 * and keeps unrelated notices from paying or changing the label. Subscribing and loading follow
 * OnEnable; OnDisable drops the subscription.
 */
#include "game/ads/RewardedVideo.h"

#include "game/ads/AdSingle.h"
#include "platform/ui/Text.h"

namespace game {

FB_REGISTER_COMPONENT(RewardedVideo)

void RewardedVideo::describe(engine::TypeBuilder<RewardedVideo>& t) {
    t.field("network", &RewardedVideo::network)
        .field("unit", &RewardedVideo::unit)
        .field("status", &RewardedVideo::status)
        .field("onRewarded", &RewardedVideo::onRewarded)
        .op("Watch", &RewardedVideo::Watch);
}

void RewardedVideo::say(const char* text) {
    if (engine::Text* t = status.get()) t->text = text;
}

void RewardedVideo::load() {
    engine::AdClient& client = AdNetwork(*this, network);
    if (!client.IsReady(unit)) client.Load(unit);  // a load under way is joined, not doubled
}

void RewardedVideo::OnEnable() {
    AdNetwork(*this, network).notices.Subscribe(this, &RewardedVideo::onNotice);
    say(kOffered);
    load();
}

void RewardedVideo::OnDisable() { AdNetwork(*this, network).notices.UnsubscribeAll(this); }

void RewardedVideo::Watch() {
    if (watching_) return;
    engine::AdClient& client = AdNetwork(*this, network);
    if (!client.IsReady(unit)) {
        // The label is set before the load, so that a Loaded notice finds kLoading and can turn it
        // back into the offer.
        say(kLoading);
        load();
        return;
    }
    // Both flags are set before the show starts, so a notice raised during the call already meets
    // the right state.
    watching_ = true;
    earned_ = false;
    client.ShowRewarded(unit);
}

void RewardedVideo::onNotice(const engine::AdNotice& n) {
    if (n.unit != unit) return;
    switch (n.kind) {
        case engine::AdNoticeKind::Rewarded:
            if (watching_) earned_ = true;
            break;
        case engine::AdNoticeKind::Closed:
        case engine::AdNoticeKind::ShowFailed:
            if (!watching_) break;
            // Cleared before the handlers run, so a second closing notice cannot pay again.
            watching_ = false;
            if (earned_) {
                say(kEarned);
                onRewarded.Invoke(*this);
            } else {
                say(n.kind == engine::AdNoticeKind::ShowFailed ? kLoading : kClosedEarly);
            }
            earned_ = false;
            load();  // the next one, ready when the player wants it
            break;
        case engine::AdNoticeKind::LoadFailed:
            if (!watching_) say(kLoading);
            break;
        case engine::AdNoticeKind::Loaded:
            // Only the loading text is replaced; a thank-you or closed-early message stays
            // readable when the next video arrives.
            if (!watching_ && status.get() && status->text == kLoading) say(kOffered);
            break;
        default: break;
    }
}

}  // namespace game
