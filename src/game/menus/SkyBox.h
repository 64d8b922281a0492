#pragma once
// Turns the scene's sky slowly: "_Rotation" of the current sky material follows game time
// (so a paused game holds the sky still), kept within 0..360 degrees.

#include "platform/core/World.h"

namespace game {

class SkyBox : public engine::Component {
    FB_COMPONENT(SkyBox, engine::Component)
public:
    float skyboxxspeedX = 1.0f;  // degrees per second of game time

    void Update() override;

    static void describe(engine::TypeBuilder<SkyBox>& t);
};

}  // namespace game
