#pragma once
// The player's own layout of the touch controls, and the rules every layout keeps.
//
// A layout is either the default (each control where the level UI puts it, anchored to its
// corner) or custom: every control's centre as a fraction of the controls' plane, its diameter
// in canvas units and its opacity. Fractions keep a layout made on one screen on every other
// shape; the controls' TouchLayout shrinks it when the new shape brings controls together, and
// gives up on it (the default then) when that does not help. Layouts are kept right-handed; the left-handed
// option mirrors whatever is shown, default or custom.
//
// The rules, checked on what is shown (plane units, origin bottom-left): every control lies
// within the plane, no two overlap, and none reaches into the ad band or onto the HUD's own
// buttons (the keep-clear rectangles).
//
// Stored in the preference store under "Controls.*" keys (see ControlLayout.cpp): integers in
// ten-thousandths of the plane, canvas units and percent.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Prefs;
}

namespace game {

struct ControlPlacement {
    std::string name;       // the control's object name ("Punch", "Joystick")
    engine::Vector2 centre;  // fraction of the plane, right-handed
    float size = 0;          // diameter, canvas units
    float opacity = 1;       // kMinOpacity..1
};

struct ControlOptions {
    bool floatingStick = false;  // the stick appears where the thumb lands
    bool fadeAtRest = false;     // the controls fade while nobody touches the screen
    bool leftHanded = false;     // the whole layout mirrored
    bool snapToGrid = true;      // the editor snaps centres and sizes to the grid
};

struct ControlLayout {
    static constexpr float kMinOpacity = 0.2f;
    static constexpr float kMinScale = 0.6f;  // sizes relative to the control's default
    static constexpr float kMaxScale = 1.6f;

    bool custom = false;
    std::vector<ControlPlacement> controls;
    ControlOptions options;

    const ControlPlacement* Find(const std::string& name) const;
    ControlPlacement* Find(const std::string& name);

    // Reads the stored layout of the controls of these names; a store without one (or after a
    // reset) gives the default. A control without stored values is left out (its default place).
    static ControlLayout Load(const engine::Prefs& prefs, const std::vector<std::string>& names);
    // Stores the layout (a default one stores only that it is the default, and the options).
    void Save(engine::Prefs& prefs) const;
};

// A control as shown: its centre and radius in plane units.
struct ControlCircle {
    engine::Vector2 centre;
    float radius = 0;
};

enum class LayoutFault { None, OffScreen, Overlap, AdBand, HudButton };

struct LayoutCheck {
    LayoutFault fault = LayoutFault::None;
    int control = -1;  // the control at fault
    int other = -1;    // the control it overlaps
    explicit operator bool() const { return fault == LayoutFault::None; }
};

// The rules above, for controls shown in a plane `plane` large; `band` is the ad's place (none:
// not checked). `only` >= 0 checks that one control against the rest (the one being dragged).
LayoutCheck CheckLayout(const std::vector<ControlCircle>& controls, engine::Vector2 plane,
                        const std::optional<engine::Rect>& band, const std::vector<engine::Rect>& keepClear,
                        int only = -1);
// What the player is told when a move is refused.
std::string FaultText(LayoutFault fault);

bool CircleMeetsRect(const ControlCircle& c, const engine::Rect& r);
engine::Vector2 SnapToGrid(engine::Vector2 p, float step);

}  // namespace game
