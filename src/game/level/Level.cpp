#include "game/level/Level.h"

namespace game {

FB_REGISTER_COMPONENT(Level)

void Level::describe(engine::TypeBuilder<Level>& t) { t.op("ChangeLevel", &Level::ChangeLevel); }

void Level::Start() { world().LoadScene(kFirstLevel); }

}  // namespace game
