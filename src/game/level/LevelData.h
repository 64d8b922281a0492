#pragma once
// One selectable level, as a level-selection screen lists it.

#include <string>

#include "platform/data/Reflect.h"

namespace game {

struct LevelData {
    FB_RECORD(LevelData)
    std::string levelTitle;  // button label and button object name
    std::string levelSprite;  // name of the picture shown on the level's button
    std::string sceneToLoad;
    int levelId = 0;  // position in the selection list, 0-based, set when the list is built

    static void describe(engine::TypeBuilder<LevelData>& t);
};

}  // namespace game
