#include "game/level/LevelData.h"

namespace game {

FB_REGISTER_RECORD(LevelData)

void LevelData::describe(engine::TypeBuilder<LevelData>& t) {
    t.field("levelTitle", &LevelData::levelTitle)
        .field("levelSprite", &LevelData::levelSprite)
        .field("sceneToLoad", &LevelData::sceneToLoad).names("scene")
        .field("levelId", &LevelData::levelId);
}

}  // namespace game
