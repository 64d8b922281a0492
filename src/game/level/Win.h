#pragma once
// The win screen: its first showing requests an interstitial from the rotation once the result
// has been readable for a while (the screen faded in, then the ads settings' resultReadSeconds,
// 1.5 s, of real time); its next button
// counts the level ("Num" + 1), pays the level reward ("cash" + 5738) and plays the running
// scene again as the next level, through the fading scene loader.
//
// A second press while that load runs is ignored: the reward is paid and the level counted once
// however often the button is tapped.

#include "game/level/UISceneLoader.h"

namespace game {

class Win : public UISceneLoader {
    FB_COMPONENT(Win, UISceneLoader)
public:
    static constexpr int kLevelReward = 5738;

    void Next();
    void Ads();

    void Start() override;

    // Real seconds the screen has been fully shown; < 0 while it fades in.
    double shownFor() const;

    static void describe(engine::TypeBuilder<Win>& t);

private:
    engine::Routine AdsOnceRead();
    double shownAt_ = -1;
};

}  // namespace game
