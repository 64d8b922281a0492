/*
 * Plays camera shakes as coroutines. Shake starts ShakeRoutine unless hit feel is off, and the
 * routine overwrites the local position once per frame. That offset is absolute, so the camera
 * must rest at local zero.
 */
#include "game/fight/unit/CamShake.h"

#include "platform/core/Random.h"
#include "game/fight/unit/HitFeel.h"

namespace game {

FB_REGISTER_COMPONENT(CamShake)

void CamShake::describe(engine::TypeBuilder<CamShake>& t) {
    t.field("camShakeY", &CamShake::camShakeY)
        .field("camShakeX", &CamShake::camShakeX)
        .field("camShakeZ", &CamShake::camShakeZ)
        .field("multiplier", &CamShake::multiplier)
        .field("randomize", &CamShake::randomize)
        .field("time", &CamShake::time)
        .op("Shake", &CamShake::Shake);
}

int CamShake::getRandomValue() { return engine::Random::Range(0, 2) == 0 ? -1 : 1; }

void CamShake::Shake(float intensity) {
    // Players who turned hit feel off get a still camera.
    if (!HitFeelEnabled(world())) return;
    StartCoroutine(ShakeRoutine(intensity), "Shake");
}

engine::Routine CamShake::ShakeRoutine(float intensity) {
    // The signs are drawn for every shake so that the random sequence does not depend on the flag.
    const float sx = static_cast<float>(getRandomValue());
    const float sy = static_cast<float>(getRandomValue());
    const float sz = static_cast<float>(getRandomValue());
    const float scale = intensity * multiplier;
    float progress = 0;
    while (progress < time) {
        engine::Vector3 offset{camShakeX.Evaluate(progress) * scale, camShakeY.Evaluate(progress) * scale,
                               camShakeZ.Evaluate(progress) * scale};
        // The signs stay fixed for the whole shake, so a curve is mirrored as a whole and doesn't
        // jitter between frames.
        if (randomize) offset = {offset.x * sx, offset.y * sy, offset.z * sz};
        transform().SetLocalPosition(offset);
        // Qualified because the field `time` hides the inherited clock. With `time` 0.5 and frames
        // of 0.02 s, progress grows by 0.04, so the shake ends after 13 frames.
        progress += Component::time().deltaTime / time;
        co_await engine::NextFrame{};
    }
    transform().SetLocalPosition(engine::Vector3::zero());
}

}  // namespace game
