/*
 * Holds the class-wide game settings; Reset returns them to no prefab, no levels and level 0.
 */
#include "frame/GlobalGameSettings.h"

namespace game {

engine::PrefabRef GlobalGameSettings::Player1Prefab;
std::vector<LevelData> GlobalGameSettings::LevelData;
int GlobalGameSettings::currentLevelId = 0;

void GlobalGameSettings::Reset() {
    Player1Prefab.reset();
    LevelData.clear();
    currentLevelId = 0;
}

}  // namespace game
