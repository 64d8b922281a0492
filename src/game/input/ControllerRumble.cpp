#include "game/input/ControllerRumble.h"

#include "game/input/ControllerPresence.h"
#include "platform/input/Input.h"

namespace game {

bool RumbleForBlow(engine::World& world, RumbleKind kind) {
    if (!ControllerPresence::inUse) return false;
    auto* input = world.GetSubsystem<engine::Input>();
    if (!input) return false;
    // Short and light for what the fingers only need to notice; the heavy motor for what floors.
    switch (kind) {
        case RumbleKind::Blocked: return input->Rumble(0.0f, 0.25f, 0.05f);
        case RumbleKind::Light: return input->Rumble(0.2f, 0.45f, 0.08f);
        case RumbleKind::Medium: return input->Rumble(0.45f, 0.6f, 0.12f);
        case RumbleKind::Heavy: return input->Rumble(0.9f, 0.8f, 0.25f);
    }
    return false;
}

}  // namespace game
