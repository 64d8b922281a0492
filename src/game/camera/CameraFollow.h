#pragma once
// The game camera of the fighting levels: keeps the view on the player (or the middle of several
// players) with damped motion per axis, a fixed distance and a fixed tilt, and stops scrolling
// at the fence of the current enemy wave. It belongs on the camera rig; the shake moves the
// main camera below it.
//
// Axes: the stage runs along world X, and screen right is world -X, so MinLeft is the upper
// and MaxRight the lower bound of the camera's X.

#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"

namespace game {

class CameraFollow : public engine::Component {
    FB_COMPONENT(CameraFollow, engine::Component)
public:
    engine::Vector3 MiddlePosition;
    std::vector<engine::Ref<engine::GameObject>> targets;
    float distanceToTarget = 10.0f;
    float heightOffset = -2.0f;
    float viewAngle = -6.0f;
    engine::Vector3 AdditionalOffset;
    bool FollowZAxis = false;
    float DampX = 3.0f;
    float DampY = 2.0f;
    float DampZ = 3.0f;
    float MinLeft = 0;
    float MaxRight = 0;
    bool UseWaveAreaCollider = false;
    engine::Ref<engine::BoxCollider> CurrentAreaCollider;
    float AreaColliderViewOffset = 0;

    // Every active object tagged "Player".
    void UpdatePlayerTargets();

    void Start() override;
    void Update() override;

    // The fixed view rotation: a half turn about (0, 180, viewAngle).
    static engine::Quaternion ViewRotation(float viewAngle);

    static void describe(engine::TypeBuilder<CameraFollow>& t);

private:
    bool firstFrameActive = false;
    engine::Vector3 appliedOffset_;  // the AdditionalOffset in the position set last
};

}  // namespace game
