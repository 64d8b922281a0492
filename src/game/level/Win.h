#pragma once
// The win screen: its first showing records the level's result with the level flow (stars by
// the health the player kept, the next level unlocked, the clear bonus paid), shows what the
// level added to each total - the coins (spendable) and the trophies (the level reward) - and
// requests an interstitial from the rotation once the result has been readable for a while (the
// screen faded in, then the ads settings' resultReadSeconds, 1.5 s, of real time). Its next
// button pays the level reward ("cash" + 5738) and goes on to the next level of the list; with
// no list it counts the level ("Num" + 1) and plays the running scene again, through the fading
// scene loader.
//
// A second press while that load runs is ignored: the reward is paid and the level counted once
// however often the button is tapped.

#include <vector>

#include "game/level/UISceneLoader.h"
#include "platform/ui/Text.h"

namespace game {

class Win : public UISceneLoader {
    FB_COMPONENT(Win, UISceneLoader)
public:
    static constexpr int kLevelReward = 5738;

    // The screen's labels and the stars of the result (scene data; each may be missing).
    engine::Ref<engine::Text> coinsLabel;
    engine::Ref<engine::Text> trophiesLabel;
    engine::Ref<engine::Text> levelLabel;
    std::vector<engine::Ref<engine::GameObject>> stars;
    int starsWon = 0;  // the result shown, 1 to 3

    void Next();
    void Map();
    void Ads();

    void Start() override;
    void OnEnable() override;

    // Real seconds the screen has been fully shown; < 0 while it fades in.
    double shownFor() const;

    // Stars for a fighting level won with this share (0..1) of the player's health left.
    static int StarsForHealth(float share);

    static void describe(engine::TypeBuilder<Win>& t);

private:
    engine::Routine AdsOnceRead();
    double shownAt_ = -1;
    bool paid_ = false;
};

}  // namespace game
