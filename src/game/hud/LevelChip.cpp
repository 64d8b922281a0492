/*
 * Rebuilds the whole label from the current level, wave system and stored progress at each
 * refresh, keeping no state of its own between events.
 */
#include "game/hud/LevelChip.h"

#include <algorithm>

#include "game/base/Progress.h"
#include "game/fight/enemies/EnemyActions.h"
#include "game/level/EnemyWaveSystem.h"
#include "game/level/LevelFlow.h"

namespace game {

FB_REGISTER_COMPONENT(LevelChip)

void LevelChip::describe(engine::TypeBuilder<LevelChip>& t) {
    t.field("text", &LevelChip::text).op("Refresh", &LevelChip::Refresh);
}

// Red light is tested before the fight count, so such a level shows no fraction even if it has
// waves.
std::string LevelChip::Words(int level, int fight, int fights, bool redLight) {
    std::string words = "LEVEL " + std::to_string(level);
    if (redLight) return words + " \xC2\xB7 RED LIGHT";
    if (fights <= 0) return words;
    // The early return above guarantees fights is at least 1, which clamp needs for a valid range.
    // A fight number past the end stays on the last one: 4 of 3 reads "3/3".
    return words + " \xC2\xB7 " + std::to_string(std::clamp(fight, 1, fights)) + "/" + std::to_string(fights);
}

void LevelChip::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    Progress::Changed.Subscribe(this, &LevelChip::Refresh);
    EnemyActions::OnUnitDestroy.Subscribe(this, [this](engine::GameObject*) { Invoke("Refresh", 0.0f); });
}

void LevelChip::Start() { Refresh(); }

// Both events outlive this component, so its handlers must go before it does.
void LevelChip::OnDestroy() {
    Progress::Changed.UnsubscribeAll(this);
    EnemyActions::OnUnitDestroy.UnsubscribeAll(this);
}

void LevelChip::Refresh() {
    engine::Text* label = text.get();
    if (!label) return;
    const LevelData* level = LevelFlow::Current();
    const bool redLight = level && level->isRedLight();
    // Without a wave system both stay 0, and Words leaves the fraction out.
    int fight = 0, fights = 0;
    if (auto* waves = FindObjectOfType<EnemyWaveSystem>()) {
        fights = static_cast<int>(waves->EnemyWaves.size());
        fight = waves->currentWave + 1;
    }
    label->text = Words(Progress::Level(world()), fight, fights, redLight);
}

}  // namespace game
