#include "game/level/Level.h"

#include "game/level/LevelFlow.h"

namespace game {

FB_REGISTER_COMPONENT(Level)

void Level::describe(engine::TypeBuilder<Level>& t) { t.op("ChangeLevel", &Level::ChangeLevel); }

// The run starts at the furthest level unlocked (the first level on a fresh install, and
// "LEVEL 1" when there is no level list).
void Level::Start() { world().LoadScene(LevelFlow::FirstScene(world(), kFirstLevel)); }

}  // namespace game
