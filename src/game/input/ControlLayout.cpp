/*
 * Moves a layout between memory and the integer preference store, and judges control positions
 * against the layout rules. Load reads the options and, only for a custom layout, one placement
 * per given name; Save writes the same keys, so the two must agree on key names and scales.
 * CheckLayout works on circles already in plane units and returns the first fault it meets, which
 * FaultText turns into a message. Nothing here keeps state between calls.
 */
#include "game/input/ControlLayout.h"

#include <cmath>

#include "platform/store/Prefs.h"

namespace game {

namespace {
// Controls.Layout: 1 custom, else default. The store holds integers only, so each control's
// values sit under its own name: Controls.<name>.X / .Y (ten-thousandths of the plane), .Size
// (canvas units), .Alpha (percent); the names come from the HUD that reads them.
constexpr const char* kCustom = "Controls.Layout";
constexpr const char* kFloating = "Controls.FloatingStick";
constexpr const char* kFade = "Controls.FadeAtRest";
constexpr const char* kLeft = "Controls.LeftHanded";
constexpr const char* kGridOff = "Controls.GridOff";
// Scale between a fraction and its stored integer: 0.25 of the plane is stored as 2500. Changing
// it would move every layout already stored.
constexpr float kFixed = 10000.0f;

std::string key(const std::string& name, const char* field) { return "Controls." + name + "." + field; }

// Gives nothing unless X, Y and Size are all stored and the size is positive, so a half-written
// control falls back to its default place. Positions outside the plane are pulled back to its
// edge.
std::optional<ControlPlacement> ReadPlacement(const engine::Prefs& prefs, const std::string& name) {
    if (!prefs.HasKey(key(name, "X")) || !prefs.HasKey(key(name, "Y")) || !prefs.HasKey(key(name, "Size"))) return {};
    ControlPlacement c;
    c.name = name;
    c.centre = {engine::Mathf::Clamp01(prefs.GetInt(key(name, "X")) / kFixed),
                engine::Mathf::Clamp01(prefs.GetInt(key(name, "Y")) / kFixed)};
    c.size = static_cast<float>(prefs.GetInt(key(name, "Size")));
    // A missing Alpha reads as 100 percent, and a stored 5 is raised to 0.2, so a control can't be
    // loaded invisible.
    c.opacity = engine::Mathf::Clamp(prefs.GetInt(key(name, "Alpha"), 100) / 100.0f, ControlLayout::kMinOpacity, 1.0f);
    if (c.size <= 0) return {};
    return c;
}
}  // namespace

const ControlPlacement* ControlLayout::Find(const std::string& name) const {
    for (const ControlPlacement& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

ControlPlacement* ControlLayout::Find(const std::string& name) {
    return const_cast<ControlPlacement*>(static_cast<const ControlLayout&>(*this).Find(name));
}

ControlLayout ControlLayout::Load(const engine::Prefs& prefs, const std::vector<std::string>& names) {
    ControlLayout l;
    l.options.floatingStick = prefs.GetInt(kFloating) == 1;
    l.options.fadeAtRest = prefs.GetInt(kFade) == 1;
    l.options.leftHanded = prefs.GetInt(kLeft) == 1;
    // Stored inverted, as "grid off": any value but 1 leaves snapping on.
    l.options.snapToGrid = prefs.GetInt(kGridOff) != 1;
    l.custom = prefs.GetInt(kCustom) == 1;
    if (l.custom)
        for (const std::string& name : names)
            if (auto c = ReadPlacement(prefs, name)) l.controls.push_back(*c);
    return l;
}

void ControlLayout::Save(engine::Prefs& prefs) const {
    prefs.SetInt(kFloating, options.floatingStick ? 1 : 0);
    prefs.SetInt(kFade, options.fadeAtRest ? 1 : 0);
    prefs.SetInt(kLeft, options.leftHanded ? 1 : 0);
    prefs.SetInt(kGridOff, options.snapToGrid ? 0 : 1);
    prefs.SetInt(kCustom, custom ? 1 : 0);
    // A default layout leaves older placements in the store; Load ignores them until the custom
    // flag is 1 again.
    if (!custom) return;
    for (const ControlPlacement& c : controls) {
        // Rounded to the nearest step, not cut off, so repeated loading and saving doesn't creep
        // towards zero.
        prefs.SetInt(key(c.name, "X"), static_cast<int>(std::lround(c.centre.x * kFixed)));
        prefs.SetInt(key(c.name, "Y"), static_cast<int>(std::lround(c.centre.y * kFixed)));
        prefs.SetInt(key(c.name, "Size"), static_cast<int>(std::lround(c.size)));
        prefs.SetInt(key(c.name, "Alpha"), static_cast<int>(std::lround(c.opacity * 100.0f)));
    }
}

// Measures from the centre to the nearest point of the rectangle, which is the centre itself when
// it lies inside. Touching is not meeting: a circle of radius 3 whose centre is 3 from the edge
// gives 9 < 9, false.
bool CircleMeetsRect(const ControlCircle& c, const engine::Rect& r) {
    const float dx = c.centre.x - engine::Mathf::Clamp(c.centre.x, r.xMin(), r.xMax());
    const float dy = c.centre.y - engine::Mathf::Clamp(c.centre.y, r.y, r.y + r.height);
    return dx * dx + dy * dy < c.radius * c.radius;
}

// Takes the controls in index order and, for each, tests the screen, the ad band, the keep-clear
// rectangles and then the other controls, so one with several faults reports the earliest of
// these.
LayoutCheck CheckLayout(const std::vector<ControlCircle>& controls, engine::Vector2 plane,
                        const std::optional<engine::Rect>& band, const std::vector<engine::Rect>& keepClear,
                        int only) {
    constexpr float kSlack = 0.01f;  // rounding of stored values never refuses a layout
    const int n = static_cast<int>(controls.size());
    for (int i = 0; i < n; ++i) {
        if (only >= 0 && i != only) continue;
        const ControlCircle& c = controls[static_cast<size_t>(i)];
        const float r = c.radius - kSlack;
        if (c.centre.x - r < 0 || c.centre.y - r < 0 || c.centre.x + r > plane.x || c.centre.y + r > plane.y)
            return {LayoutFault::OffScreen, i, -1};
        if (band && CircleMeetsRect({c.centre, r}, *band)) return {LayoutFault::AdBand, i, -1};
        for (const engine::Rect& k : keepClear)
            if (CircleMeetsRect({c.centre, r}, k)) return {LayoutFault::HudButton, i, -1};
        for (int j = 0; j < n; ++j) {
            // In a full check each pair is compared once, from its lower index. With `only` = 2 of
            // four controls, control 2 must be compared with 0, 1 and 3, so lower indices are not
            // skipped.
            if (j == i || (only < 0 && j < i)) continue;
            const ControlCircle& o = controls[static_cast<size_t>(j)];
            // Both radii give up the slack: two controls of radius 50 overlap only when their
            // centres are closer than 99.98.
            const float reach = c.radius + o.radius - 2 * kSlack;
            if ((c.centre - o.centre).sqrMagnitude() < reach * reach) return {LayoutFault::Overlap, i, j};
        }
    }
    return {};
}

std::string FaultText(LayoutFault fault) {
    switch (fault) {
        case LayoutFault::None: return "";
        case LayoutFault::OffScreen: return "Keep it on the screen";
        case LayoutFault::Overlap: return "Controls can't overlap";
        case LayoutFault::AdBand: return "Keep clear of the ad strip";
        case LayoutFault::HudButton: return "Keep clear of PAUSE and END";
    }
    return "";
}

// Rounds each coordinate to the nearest multiple of the step: 37 with a step of 10 becomes 40. A
// step of zero or less means no grid and avoids a division by zero.
engine::Vector2 SnapToGrid(engine::Vector2 p, float step) {
    if (step <= 0) return p;
    return {std::round(p.x / step) * step, std::round(p.y / step) * step};
}

}  // namespace game
