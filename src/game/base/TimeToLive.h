#pragma once
// Removes its object LifeTime seconds of game time after the object's first frame.

#include "platform/core/World.h"

namespace game {

class TimeToLive : public engine::Component {
    FB_COMPONENT(TimeToLive, engine::Component)
public:
    float LifeTime = 1.0f;

    void Start() override;
    // Removes the object (at the end of this frame).
    void DestroyGO();

    static void describe(engine::TypeBuilder<TimeToLive>& t);
};

}  // namespace game
