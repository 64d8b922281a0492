#include "game/camera/CameraLead.h"

#include "game/camera/CameraFollow.h"
#include "platform/physics/Rigidbody.h"
#include "game/fight/player/PlayerMovement.h"

namespace game {

FB_REGISTER_COMPONENT(CameraLead)

void CameraLead::describe(engine::TypeBuilder<CameraLead>& t) {
    t.field("lead", &CameraLead::lead).field("turnRate", &CameraLead::turnRate).order(-10);
}

void CameraLead::Update() {
    auto* follow = GetComponent<CameraFollow>();
    if (!follow) return;
    const auto players = world().FindGameObjectsWithTag("Player");
    if (players.empty()) return;
    auto* movement = players.front()->GetComponent<PlayerMovement>();
    if (!movement) return;
    // Facing Right looks towards screen right, world -X; before any facing, towards the right.
    const float side = movement->currentDirection == DIRECTION::Left ? 1.0f : -1.0f;
    // The damped follow trails a body moving at v by v (1 - DampX dt) / DampX: made up for, so
    // a running player keeps the same street ahead as a standing one.
    float trail = 0;
    if (auto* body = players.front()->GetComponent<engine::Rigidbody>(); body && follow->DampX > 0)
        trail = body->velocity().x * engine::Mathf::Max(0.0f, 1.0f - follow->DampX * time().deltaTime) / follow->DampX;
    const float target = side * lead + trail;
    const float fraction = engine::Mathf::Clamp01(turnRate * time().deltaTime);
    float offset = engine::Mathf::Lerp(follow->AdditionalOffset.x, target, fraction);
    // The lead stays within the follow's limits too: at an end of the street the view stops
    // where it would without a lead (a view past the end wall looks through it).
    const float base = transform().position().x - follow->AdditionalOffset.x;  // last frame's follow
    if (follow->MinLeft >= follow->MaxRight)
        offset = engine::Mathf::Clamp(offset, follow->MaxRight - base, follow->MinLeft - base);
    follow->AdditionalOffset.x = offset;
}

}  // namespace game
