#pragma once
// Back from a screen outside the levels (the showroom) to the game: the furthest level
// unlocked, as a new run would start it ("LEVEL 1" with no level list).

#include "game/level/UISceneLoader.h"

namespace game {

class PlayOn : public UISceneLoader {
    FB_COMPONENT(PlayOn, UISceneLoader)
public:
    static constexpr const char* kFallback = "LEVEL 1";

    void Resume();

    static void describe(engine::TypeBuilder<PlayOn>& t);
};

}  // namespace game
