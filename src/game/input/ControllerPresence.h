#pragma once
// Whether the player is playing with a game controller: set by a controller button or a push of
// its stick, cleared by the next finger (or mouse press) on the screen. The on-screen controls
// hide while it is set; menus show their focus; blows rumble.
//
// Fingers that the keyboard and controller play put on the touch controls (ids from
// DesktopControls::kFirstFinger) are not the player's: they never clear it.

#include "platform/core/World.h"

namespace game {

struct ControllerPresence {
    ControllerPresence() = delete;
    static constexpr float kStickThreshold = 0.5f;

    static bool inUse;
    // Reads this frame's input once (later calls in the same frame do nothing).
    static void Observe(engine::World& world);

    // Which frame of which world was read last (reset with the class-wide state).
    static long long observedFrame_;
    static const void* observedWorld_;
};

}  // namespace game
