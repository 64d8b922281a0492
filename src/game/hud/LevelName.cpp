#include "game/hud/LevelName.h"

#include <string>

#include "game/base/Progress.h"

namespace game {

FB_REGISTER_COMPONENT(LevelName)

void LevelName::describe(engine::TypeBuilder<LevelName>& t) { t.field("text", &LevelName::text); }

void LevelName::Start() { text = GetComponent<engine::Text>(); }

void LevelName::Update() {
    // Progress stores 1 on a fresh install's first read.
    const int n = Progress::Level(world());
    if (engine::Text* label = text.get()) label->text = "Level " + std::to_string(n);
}

}  // namespace game
