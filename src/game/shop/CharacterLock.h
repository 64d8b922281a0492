#pragma once
// Lock overlays that lift with level progress: at level n ("Num") the overlays Alock2 to
// Alock<n> are hidden (all seven from level 8 on). Nothing is shown again when "Num" drops.

#include "platform/core/World.h"

namespace game {

class CharacterLock : public engine::Component {
    FB_COMPONENT(CharacterLock, engine::Component)
public:
    engine::Ref<engine::GameObject> Alock2, Alock3, Alock4, Alock5, Alock6, Alock7, Alock8;

    void Update() override;

    static void describe(engine::TypeBuilder<CharacterLock>& t);
};

}  // namespace game
