#pragma once
// A rewarded video the player chooses (the reward screen's WATCH button): it says what it pays
// before it plays, keeps one video loaded on its network, and runs `onRewarded` only when the
// video was watched to its end - a video closed early pays nothing. It is not an interstitial:
// the cap on those does not hold it back, but the game pauses under it all the same (AdBreak)
// and the interval before the next interstitial starts when it closes.
//
// `status` (a label) tells the player where things stand: the offer, "loading", the reward, or
// that a video closed early paid nothing.

#include <string>

#include "platform/core/World.h"
#include "platform/services/AdTypes.h"
#include "platform/ui/UiEvent.h"

namespace engine {
class Text;
}

namespace game {

class RewardedVideo : public engine::Component {
    FB_COMPONENT(RewardedVideo, engine::Component)
public:
    static constexpr const char* kOffered = "Watch a short video to its end: +10 COINS";
    static constexpr const char* kLoading = "The video is on its way - try again in a moment";
    static constexpr const char* kEarned = "+10 COINS - thanks for watching!";
    static constexpr const char* kClosedEarly = "Closed before the end: no coins this time";

    int network = 2;
    std::string unit = "DefaultRewardedVideo";
    engine::Ref<engine::Text> status;
    engine::UiEvent<> onRewarded;

    // Plays the video when one is loaded; otherwise asks for one and says so.
    void Watch();
    bool watching() const { return watching_; }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<RewardedVideo>& t);

private:
    void onNotice(const engine::AdNotice& n);
    void say(const char* text);
    void load();
    bool watching_ = false;
    bool earned_ = false;
};

}  // namespace game
