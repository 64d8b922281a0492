/*
 * Steps an object toward a goal whose position is read anew each frame, so a goal that moves is
 * followed, and puts it back at the position saved in Start.
 */
#include "game/redlight/Trainmoving.h"

namespace game {

FB_REGISTER_COMPONENT(Trainmoving)
FB_REGISTER_COMPONENT(plane)

namespace {
// Compared with a squared distance, so 1e-10 means within 0.00001 units.
constexpr float kArrivedSqr = 1e-10f;
}

void Trainmoving::describe(engine::TypeBuilder<Trainmoving>& t) {
    t.field("speed", &Trainmoving::speed).field("target", &Trainmoving::target);
}

void Trainmoving::Start() { originalPos = transform().position(); }

void Trainmoving::Update() {
    engine::Transform* goal = target.get();
    if (!goal) return;
    engine::Transform& self = transform();
    const engine::Vector3 end = goal->position();
    self.SetPosition(engine::Vector3::MoveTowards(self.position(), end, speed * time().deltaTime));
    if ((self.position() - end).sqrMagnitude() < kArrivedSqr) self.SetPosition(originalPos);
}

}  // namespace game
