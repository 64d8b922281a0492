/*
 * Registers the level records and binds their fields to names in the data, with "scene" as a
 * further name for sceneToLoad. LevelFlow::Load replaces a levelId from the asset with the entry's
 * list position.
 */
#include "game/level/LevelData.h"

namespace game {

FB_REGISTER_RECORD(LevelData)
FB_REGISTER_RECORD(LevelList)

void LevelData::describe(engine::TypeBuilder<LevelData>& t) {
    t.field("levelTitle", &LevelData::levelTitle)
        .field("levelSprite", &LevelData::levelSprite)
        .field("sceneToLoad", &LevelData::sceneToLoad).names("scene")
        .field("levelId", &LevelData::levelId)
        .field("kind", &LevelData::kind)
        .field("place", &LevelData::place)
        .field("coins", &LevelData::coins);
}

void LevelList::describe(engine::TypeBuilder<LevelList>& t) { t.field("levels", &LevelList::levels); }

}  // namespace game
