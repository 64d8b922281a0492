#pragma once
// Shakes the main camera for hits and falls: each shake reads three curves over its progress,
// scaled by its intensity and `multiplier`, into the camera's local position, and leaves it at
// zero. A shake lasts `time` x `time` seconds of game time (progress advances by frame time
// divided by `time` until it reaches `time`). Several shakes may run at once; the last to write
// in a frame wins.

#include "platform/core/Curve.h"
#include "platform/core/World.h"

namespace game {

class CamShake : public engine::Component {
    FB_COMPONENT(CamShake, engine::Component)
public:
    engine::AnimationCurve camShakeY;
    engine::AnimationCurve camShakeX;
    engine::AnimationCurve camShakeZ;
    float multiplier = 1.0f;
    bool randomize = false;  // flip each axis by a random sign per shake
    float time = 0.5f;

    void Shake(float intensity);
    engine::Routine ShakeRoutine(float intensity);
    // -1 or +1 with equal chance.
    int getRandomValue();

    static void describe(engine::TypeBuilder<CamShake>& t);
};

}  // namespace game
