/*
 * Turns input events into movement and animation. The event handlers store the latest direction
 * and run state or trigger an attack at once, and Update applies the stored values every frame. A
 * direction therefore stays in force until another event replaces it or the component is disabled.
 */
#include "examples/DemoWalker.h"

#include <cmath>

#include "game/input/InputManager.h"

namespace game {

FB_REGISTER_COMPONENT(DemoWalker)

void DemoWalker::describe(engine::TypeBuilder<DemoWalker>& t) {
    t.field("speed", &DemoWalker::speed)
        .field("runSpeed", &DemoWalker::runSpeed)
        .field("turnSpeed", &DemoWalker::turnSpeed)
        .field("area", &DemoWalker::area)
        .field("animator", &DemoWalker::animator);
}

void DemoWalker::OnEnable() {
    InputManager::onDirectionInputEvent.Subscribe(this, &DemoWalker::OnDirection);
    InputManager::onInputEvent.Subscribe(this, &DemoWalker::OnAction);
}

void DemoWalker::OnDisable() {
    InputManager::onDirectionInputEvent.UnsubscribeAll(this);
    InputManager::onInputEvent.UnsubscribeAll(this);
    // Input released while unsubscribed would go unheard, so the stored state is cleared;
    // otherwise the walker could set off by itself when enabled again.
    direction_ = {};
    running_ = false;
}

void DemoWalker::Start() {
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
}

void DemoWalker::OnDirection(engine::Vector2 dir, bool) { direction_ = dir; }

void DemoWalker::OnAction(const std::string& action, BUTTONSTATE state) {
    engine::Animator* a = animator.get();
    const bool press = state == BUTTONSTATE::PRESS;
    // Recorded before the animator check, so running also works without a model.
    if (action == "Run") running_ = press;
    if (!a) return;
    if (action == "Punch" && press) a->SetTrigger("Punch1");
    if (action == "Kick" && press) a->SetTrigger("Kick1");
    if (action == "Jump" && press) a->SetTrigger("JumpKick");
    // Guard follows both press and release, unlike the attacks, which fire on press alone.
    if (action == "Defend") a->SetBool("Defend", press);
}

void DemoWalker::Update() {
    const float dt = time().deltaTime;
    const float pace = running_ ? runSpeed : speed;
    engine::Vector3 velocity{-direction_.x * pace, 0, -direction_.y * pace};
    engine::Vector3 p = transform().position() + velocity * dt;
    p.x = engine::Mathf::Clamp(p.x, area.xMin(), area.xMax());
    // The y range of the area bounds world Z.
    p.z = engine::Mathf::Clamp(p.z, area.yMin(), area.yMax());
    transform().SetPosition(p);

    const bool moving = direction_.sqrMagnitude() > 0;
    if (engine::Animator* a = animator.get()) {
        // This uses the intended pace, not the distance covered, so the walk keeps playing against
        // the edge of the area.
        a->SetFloat("MovementSpeed", moving ? pace : 0.0f);
        a->SetBool("Run", moving && running_);
        // Without movement there is no heading, yet atan2 would still return an angle and swing
        // the model round; skipping it keeps the last facing.
        if (moving) {
            // Positive turns about Y carry +Z towards +X: the heading of (x, z) is atan2(x, z).
            float yaw = std::atan2(velocity.x, velocity.z) * engine::Mathf::Rad2Deg;
            engine::Transform& model = a->transform();
            // Only the model turns, by at most turnSpeed * dt: 720 degrees per second at 60 frames
            // per second is 12 degrees a frame.
            model.SetRotation(engine::Quaternion::RotateTowards(model.rotation(), engine::Quaternion::Euler(0, yaw, 0),
                                                                turnSpeed * dt));
        }
    }
}

}  // namespace game
