/*
 * Shifts the character along world x by the first finger's travel and switches its walking
 * animation to match.
 */
#include "game/redlight/PlayerMoving.h"

#include "platform/core/Log.h"

namespace game {

FB_REGISTER_COMPONENT(PlayerMoving)

namespace {
const engine::Name kIsWalking("IsWalking");
}

void PlayerMoving::describe(engine::TypeBuilder<PlayerMoving>& t) { t.field("speed", &PlayerMoving::speed); }

void PlayerMoving::Start() { animator = GetComponentInChildren<engine::Animator>(); }

void PlayerMoving::setWalking(bool on) {
    if (engine::Animator* a = animator.get()) {
        a->SetBool(kIsWalking, on);
        return;
    }
    if (!reportedNoAnimator_) engine::Log("PlayerMoving on " + name() + ": no Animator among its children; it moves unanimated");
    reportedNoAnimator_ = true;
}

void PlayerMoving::Update() {
    const engine::Input* input = world().GetSubsystem<engine::Input>();
    if (!input || input->touchCount() == 0) {
        setWalking(false);
        return;
    }
    touch = input->GetTouch(0);
    // A finger resting on the screen leaves the animation as it last was; the walk ends once no
    // touch is left.
    if (touch.phase != engine::TouchPhase::Moved) return;
    setWalking(true);
    engine::Vector3 p = transform().position();
    // The delta is a distance, not a rate, so deltaTime plays no part: 30 pixels at speed 0.01
    // shift x by 0.3.
    p.x += touch.deltaPosition.x * speed;
    transform().SetPosition(p);
}

}  // namespace game
