#pragma once
// The HUD's chip at the top left: which level this is and which fight of it, "LEVEL 4 · 2/3"
// (the fight being fought, or about to be, of the level's fights), "LEVEL 3 · RED LIGHT" on the
// red-light field. Told by the level counter's change and by each enemy's removal (the wave
// system counts the wave on in the same removal, so the chip reads it a frame later).

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class LevelChip : public engine::Component {
    FB_COMPONENT(LevelChip, engine::Component)
public:
    engine::Ref<engine::Text> text;

    void Refresh();
    // The chip's words for a level number and the fight (1-based) out of `fights`; fights 0:
    // a level without waves.
    static std::string Words(int level, int fight, int fights, bool redLight);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<LevelChip>& t);
};

}  // namespace game
