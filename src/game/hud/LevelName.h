#pragma once
// The level label: "Level " and the stored level number "Num", every frame. A fresh install
// (no number yet, or one below 1) gets "Num" = 1 here and shows "Level 1".

#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace game {

class LevelName : public engine::Component {
    FB_COMPONENT(LevelName, engine::Component)
public:
    engine::Ref<engine::Text> text;  // the label on this object, taken at start

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<LevelName>& t);
};

}  // namespace game
