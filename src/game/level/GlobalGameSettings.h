#pragma once
// What lives for the whole run of the program and survives scene loads: the character chosen in
// a character-selection screen and the levels a level-selection screen registered. Only those
// screens write it; the spawn point and the restart screen read it.

#include <vector>

#include "game/level/LevelData.h"
#include "platform/data/Prefab.h"

namespace game {

class GlobalGameSettings {
public:
    GlobalGameSettings() = delete;

    static engine::PrefabRef Player1Prefab;
    static std::vector<game::LevelData> LevelData;
    static int currentLevelId;
};

}  // namespace game
