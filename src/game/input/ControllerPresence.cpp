/*
 * Keeps the class-wide inUse flag current from one reading of the input per frame. It changes only
 * on a new finger, a stick push or a button press, and otherwise holds its value.
 */
#include "game/input/ControllerPresence.h"

#include <cmath>

#include "game/input/DesktopControls.h"
#include "platform/core/ClassWide.h"
#include "platform/input/Input.h"

namespace game {

FB_CLASS_WIDE(ControllerPresence::inUse, bool)
long long ControllerPresence::observedFrame_ = -1;
const void* ControllerPresence::observedWorld_ = nullptr;
FB_CLASS_WIDE_RESET(ControllerPresence) {
    ControllerPresence::observedFrame_ = -1;
    ControllerPresence::observedWorld_ = nullptr;
}

void ControllerPresence::Observe(engine::World& world) {
    const long long frame = world.time.frameCount;
    // The world is compared too, since another world can be at the same frame number.
    if (frame == observedFrame_ && observedWorld_ == &world) return;
    observedFrame_ = frame;
    observedWorld_ = &world;
    auto* input = world.GetSubsystem<engine::Input>();
    if (!input) return;
    // Fingers are looked at first and end the reading, so a touch wins over a controller button
    // pressed in the same frame.
    for (const engine::Touch& t : input->touches())
        if (t.phase == engine::TouchPhase::Began && t.fingerId < DesktopControls::kFirstFinger) {
            inUse = false;
            return;
        }
    bool pad = std::fabs(input->GetAxis("Joypad Left-Right")) >= kStickThreshold ||
               std::fabs(input->GetAxis("Joypad Up-Down")) >= kStickThreshold;
    // Relies on the codes from JoystickA up to Count all being controller buttons.
    for (int k = static_cast<int>(engine::KeyCode::JoystickA); !pad && k < static_cast<int>(engine::KeyCode::Count); ++k)
        pad = input->GetKeyDown(static_cast<engine::KeyCode>(k));
    if (pad) inUse = true;
}

}  // namespace game
