#include "game/redlight/FieldCamera.h"

#include <cmath>

namespace game {

FB_REGISTER_COMPONENT(FieldCamera)

void FieldCamera::describe(engine::TypeBuilder<FieldCamera>& t) {
    t.field("target", &FieldCamera::target)
        .field("height", &FieldCamera::height)
        .field("behind", &FieldCamera::behind)
        .field("sideFollow", &FieldCamera::sideFollow)
        .field("lookAhead", &FieldCamera::lookAhead)
        .field("lookHeight", &FieldCamera::lookHeight)
        .field("climb", &FieldCamera::climb)
        .field("course", &FieldCamera::course)
        .field("damp", &FieldCamera::damp);
}

void FieldCamera::findTarget() {
    if (target) return;
    if (engine::GameObject* player = world().FindWithTag("Player")) target = &player->transform();
}

engine::Vector3 FieldCamera::goal(engine::Vector3 player) const {
    return {player.x * sideFollow, player.y + height, player.z + behind};
}

engine::Vector3 FieldCamera::lookPoint(engine::Vector3 player) const {
    const float run = course > 0 ? engine::Mathf::Clamp01((startZ_ - player.z) / course) : 0.0f;
    return {player.x * sideFollow, player.y + lookHeight + climb * run, player.z - lookAhead};
}

void FieldCamera::Start() {
    findTarget();
    if (engine::Transform* t = target.get()) {
        startZ_ = t->position().z;
        transform().SetPosition(goal(t->position()));
        transform().LookAt(lookPoint(t->position()));
    }
}

void FieldCamera::LateUpdate() {
    findTarget();
    engine::Transform* t = target.get();
    if (!t) return;
    const engine::Vector3 p = t->position();
    // Frame-rate independent easing; unscaled so the view settles while the game is paused.
    const float k = 1.0f - std::exp(-damp * time().unscaledDeltaTime);
    engine::Vector3 at = transform().position();
    transform().SetPosition(at + (goal(p) - at) * k);
    transform().LookAt(lookPoint(p));
}

}  // namespace game
