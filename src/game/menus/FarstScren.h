#pragma once
// The first screen's actions. Every level scene opens on the screen "FarstScren": play closes it
// and shows the HUD (and lets the contestants of a red-light level walk: "redgreen" 1), the
// second button goes to the wave system's next scene, and a coin pack of 1000 is on sale. The
// MAP button opens the level map, where the next level is chosen.

#include "platform/core/World.h"

namespace game {

class FarstScren : public engine::Component {
    FB_COMPONENT(FarstScren, engine::Component)
public:
    static constexpr int kPack = 1000;

    void DisableAllScreens();
    void DisableAllScreens2();
    void OpenMap();
    void ADDDDDDD();
    void Ads();

    void Start() override;

    static void describe(engine::TypeBuilder<FarstScren>& t);
};

}  // namespace game
