/*
 * Defines the storage behind the class-wide player prefab, level list and current level index.
 */
#include "game/level/GlobalGameSettings.h"

#include "platform/core/ClassWide.h"

namespace game {

FB_CLASS_WIDE(GlobalGameSettings::Player1Prefab, engine::PrefabRef)
FB_CLASS_WIDE(GlobalGameSettings::LevelData, std::vector<LevelData>)
FB_CLASS_WIDE(GlobalGameSettings::currentLevelId, int)

}  // namespace game
