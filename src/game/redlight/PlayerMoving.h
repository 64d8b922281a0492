#pragma once
// A character dragged sideways by the first finger on the screen: it walks while the finger
// moves and stands when no finger is down.

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace game {

class PlayerMoving : public engine::Component {
    FB_COMPONENT(PlayerMoving, engine::Component)
public:
    engine::Touch touch;  // the latest touch read
    float speed = 1.0f;   // world units per screen pixel of finger movement

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<PlayerMoving>& t);

private:
    void setWalking(bool on);

    engine::Ref<engine::Animator> animator;
    bool reportedNoAnimator_ = false;
};

}  // namespace game
