#pragma once
// One selectable level, as a level-selection screen lists it, and the list of them that the
// settings asset "Levels" holds (assets/settings/Levels.json).

#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace game {

struct LevelData {
    FB_RECORD(LevelData)
    std::string levelTitle;  // button label and button object name
    std::string levelSprite;  // name of the picture shown on the level's button
    std::string sceneToLoad;
    int levelId = 0;  // position in the selection list, 0-based, set when the list is built
    // Beside the selection screen's own fields, what the level map shows of a level:
    std::string kind = "fight";  // "fight" or "redlight"
    std::string place;           // the place's name ("STREET", "NIGHT MARKET", ...)
    int coins = 0;               // clear bonus paid into the spendable balance on a win

    bool isRedLight() const { return kind == "redlight"; }

    static void describe(engine::TypeBuilder<LevelData>& t);
};

struct LevelList {
    FB_RECORD(LevelList)
    std::vector<LevelData> levels;

    static constexpr const char* kAssetName = "Levels";
    static void describe(engine::TypeBuilder<LevelList>& t);
};

}  // namespace game
