#pragma once
// The win screen's action: count the level, pay the level reward into "cash" and play the same
// scene again as the next level (which the scene's LevelContent makes harder).

#include "frame/UISceneLoader.h"

namespace game {

class Win : public UISceneLoader {
    FB_COMPONENT(Win, UISceneLoader)
public:
    static constexpr int kLevelReward = 5738;

    // The next-level button; a second press while the load runs changes nothing.
    void Next();

    static void describe(engine::TypeBuilder<Win>& t);
};

}  // namespace game
