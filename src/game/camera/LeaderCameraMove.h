#pragma once
// The camera's part in a leader's entrance: on the camera rig beside CameraFollow, it eases the
// view towards the leader and in (through the follow's AdditionalOffset) for the length of the
// entrance, then back to the player.

#include <cstdint>

#include "platform/core/World.h"

namespace game {

class LeaderCameraMove : public engine::Component {
    FB_COMPONENT(LeaderCameraMove, engine::Component)
public:
    float panShare = 0.6f;    // of the way from the player to the leader
    float maxPan = 7.0f;
    float zoomIn = 2.8f;      // metres closer at the height of the move
    float easeTime = 0.45f;   // in, and out again
    bool moving = false;

    void OnEnable() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<LeaderCameraMove>& t);

private:
    engine::Routine Move(engine::Ref<engine::GameObject> leader, float hold);
    uint64_t token_ = 0;
};

}  // namespace game
