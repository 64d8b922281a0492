#pragma once
// The marker of the frame's demo scene: walks over the floor as the direction events say
// (screen right is world -X, screen up is world -Z, into the depth), turns its model to face
// where it goes, and plays the model's punch, kick and guard on the action events, so every
// touch control shows its effect. It stays inside `area` (world X and Z).

#include "game/input/InputTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace game {

class DemoWalker : public engine::Component {
    FB_COMPONENT(DemoWalker, engine::Component)
public:
    float speed = 3.5f;        // metres per second
    float runSpeed = 6.5f;     // while "Run" is held
    float turnSpeed = 720.0f;  // degrees per second
    engine::Rect area{-14, -3, 28, 6};
    engine::Ref<engine::Animator> animator;  // the model's; empty: the first one below

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<DemoWalker>& t);

private:
    void OnDirection(engine::Vector2 dir, bool doubleTap);
    void OnAction(const std::string& action, BUTTONSTATE state);

    engine::Vector2 direction_;
    bool running_ = false;
};

}  // namespace game
