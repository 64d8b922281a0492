#pragma once
// A scenery mover that runs from where it started to `target` again and again, jumping back to
// its start at each arrival.

#include "platform/core/World.h"

namespace game {

class Trainmoving : public engine::Component {
    FB_COMPONENT(Trainmoving, engine::Component)
public:
    float speed = 1.0f;  // units per second
    engine::Ref<engine::Transform> target;

    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<Trainmoving>& t);

private:
    engine::Vector3 originalPos;
};

// A marker component for the ground; it does nothing.
class plane : public engine::Component {
    FB_COMPONENT(plane, engine::Component)
};

}  // namespace game
