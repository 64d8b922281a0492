#include "game/camera/CameraFollow.h"

namespace game {

FB_REGISTER_COMPONENT(CameraFollow)

void CameraFollow::describe(engine::TypeBuilder<CameraFollow>& t) {
    t.field("MiddlePosition", &CameraFollow::MiddlePosition)
        .field("targets", &CameraFollow::targets)
        .field("distanceToTarget", &CameraFollow::distanceToTarget)
        .field("heightOffset", &CameraFollow::heightOffset)
        .field("viewAngle", &CameraFollow::viewAngle)
        .field("AdditionalOffset", &CameraFollow::AdditionalOffset)
        .field("FollowZAxis", &CameraFollow::FollowZAxis)
        .field("DampX", &CameraFollow::DampX)
        .field("DampY", &CameraFollow::DampY)
        .field("DampZ", &CameraFollow::DampZ)
        .field("MinLeft", &CameraFollow::MinLeft)
        .field("MaxRight", &CameraFollow::MaxRight)
        .field("UseWaveAreaCollider", &CameraFollow::UseWaveAreaCollider)
        .field("CurrentAreaCollider", &CameraFollow::CurrentAreaCollider)
        .field("AreaColliderViewOffset", &CameraFollow::AreaColliderViewOffset)
        .op("UpdatePlayerTargets", &CameraFollow::UpdatePlayerTargets);
}

namespace {
// Below the lower bound gives the lower bound, else above the upper bound gives the upper one.
float clampX(float x, float lower, float upper) {
    if (x < lower) return lower;
    if (x > upper) return upper;
    return x;
}

float blend(float from, float to, float fraction) { return engine::Mathf::Lerp(from, to, fraction); }
}  // namespace

engine::Quaternion CameraFollow::ViewRotation(float viewAngle) {
    return engine::Quaternion{0, 180, viewAngle, 0}.normalized();
}

void CameraFollow::UpdatePlayerTargets() {
    targets.clear();
    for (engine::GameObject* go : world().FindGameObjectsWithTag("Player")) targets.emplace_back(go);
}

void CameraFollow::Start() {
    UpdatePlayerTargets();
    firstFrameActive = true;
}

void CameraFollow::Update() {
    UpdatePlayerTargets();
    if (targets.empty()) return;

    engine::Vector3 sum;
    for (const auto& target : targets) sum += target->transform().position();
    MiddlePosition = sum / static_cast<float>(targets.size());

    const float dt = time().deltaTime;
    // Smoothing starts from where the follow itself put the camera: blending from the offset
    // position would add the offset again every frame and pile it up (to offset / (damp x dt)).
    engine::Vector3 p = transform().position() - appliedOffset_;
    float x = blend(p.x, MiddlePosition.x, DampX * dt);
    float y = blend(p.y, MiddlePosition.y - heightOffset, DampY * dt);
    float z = FollowZAxis ? blend(p.z, MiddlePosition.z + distanceToTarget, DampZ * dt) : distanceToTarget;

    if (firstFrameActive) {
        firstFrameActive = false;
        x = MiddlePosition.x;
        y = MiddlePosition.y - heightOffset;
        z = FollowZAxis ? MiddlePosition.z + distanceToTarget : distanceToTarget;
    }

    if (!CurrentAreaCollider) {
        // Once a wave without a fence is reached, the fixed limits hold for the rest of the level.
        UseWaveAreaCollider = false;
        x = clampX(x, MaxRight, MinLeft);
    } else if (UseWaveAreaCollider) {
        x = clampX(x, CurrentAreaCollider->transform().position().x + AreaColliderViewOffset, MinLeft);
    } else {
        x = clampX(x, MaxRight, MinLeft);
    }

    appliedOffset_ = AdditionalOffset;
    transform().SetPosition(engine::Vector3{x, y, z} + AdditionalOffset);
    transform().SetRotation(ViewRotation(viewAngle));
}

}  // namespace game
