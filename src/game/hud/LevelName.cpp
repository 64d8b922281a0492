#include "game/hud/LevelName.h"

#include <string>

#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

namespace game {

FB_REGISTER_COMPONENT(LevelName)

void LevelName::describe(engine::TypeBuilder<LevelName>& t) { t.field("text", &LevelName::text); }

void LevelName::Start() { text = GetComponent<engine::Text>(); }

void LevelName::Update() {
    engine::Prefs& prefs = world().prefs();
    int n = prefs.GetInt(PrefKeys::kNum);
    if (n <= 0) {
        n = 1;
        prefs.SetInt(PrefKeys::kNum, 1);
    }
    if (engine::Text* label = text.get()) label->text = "Level " + std::to_string(n);
}

}  // namespace game
