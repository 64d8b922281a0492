#pragma once
// Lays out the touch controls as the player set them (ControlLayout), on the controls' screen.
//
// The controls are whatever children of this object carry a UIButton or a UIJoystick, so a HUD
// with a new button needs nothing here. Each keeps the place the level UI gives it as its
// default; a custom layout places it by its stored centre (a fraction of the plane) and scales
// it to its stored diameter. The left-handed option mirrors either. A stored layout that does
// not fit the screen (another shape brought its controls together) is shrunk until it fits,
// down to the smallest size a control may have, else the default is shown; what is stored stays
// as the player left it.
//
// The player's moves keep out of the ad banner's place (AdBand); a stored layout is not refused
// for it on another shape: the screen's AdSafeArea lifts the controls over a banner there.
//
// Each frame it also sets every control's opacity: the player's, times the fade at rest (when
// on: nobody has touched the screen for fadeAfter seconds), times zero while a controller is in
// use (the controls are still there for the keyboard and controller fingers, only not drawn).
//
// The floating stick: the zone (stickZone, a StickZone) takes touches in the stick's half of
// the screen, and the stick moves to wherever a thumb lands there.

#include <string>
#include <vector>

#include "game/input/ControlLayout.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace game {

class UIJoystick;

class TouchLayout : public engine::Component {
    FB_COMPONENT(TouchLayout, engine::Component)
public:
    engine::Ref<engine::RectTransform> stickZone;
    // The HUD's own buttons (pause, END), as paths under the root canvas: no control may cover
    // them.
    std::vector<std::string> keepClear;
    float gridStep = 20;       // canvas units
    float fadeAfter = 3;       // seconds without a touch
    float fadedOpacity = 0.3f;  // share of the opacity left when faded
    float fadeSpeed = 3;       // opacity per second, fading either way
    // Set by the layout editor: every control shows at its own opacity, whatever the fade and
    // the controller say.
    bool editing = false;

    struct Control {
        std::string name;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::CanvasGroup> group;
        bool stick = false;
        float diameter = 0;  // default, canvas units
        // The default placement.
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
    };

    const std::vector<Control>& controls() const { return controls_; }
    const ControlLayout& layout() const { return layout_; }
    // The index of the control of that name, or -1.
    int IndexOf(const std::string& name) const;

    // Reads the stored layout and shows it.
    void Reload();
    // Shows `layout` (not stored).
    void Show(const ControlLayout& layout);
    // Stores what is shown.
    void Save();
    // Back to the default places and full opacity (the options stay); stored.
    void ResetLayout();
    void SetOptions(const ControlOptions& options);

    // The plane's size in canvas units, and a screen point in its units.
    engine::Vector2 PlaneSize() const;
    engine::Vector2 ScreenToPlane(engine::Vector2 screen) const;
    // Canvas units per screen pixel.
    float UnitsPerPixel() const;
    // The controls as shown now.
    std::vector<ControlCircle> Shown() const;
    // Where a standard bottom banner takes its place on this screen, in plane units.
    engine::Rect AdBand() const;
    // A plane point on the screen (pixels).
    engine::Vector2 PlaneToScreen(engine::Vector2 plane) const;
    ControlCircle ShownCircle(int index) const;
    // Moves and sizes one control (plane units, as shown) when the result keeps the rules; the
    // layout becomes custom. Refused (nothing moves) with the fault otherwise.
    LayoutCheck TryPlace(int index, engine::Vector2 centre, float diameter);
    // Clamps to the allowed sizes of that control.
    float ClampDiameter(int index, float diameter) const;
    void SetOpacity(int index, float opacity);
    float Opacity(int index) const;

    // The floating stick: where the thumb landed (screen pixels), kept on the screen; and back.
    void MoveStickTo(engine::Vector2 screen);
    void StickHome();
    // Whether the controls are drawn at all (no controller in use).
    bool drawn() const { return !hiddenForController_; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void describe(engine::TypeBuilder<TouchLayout>& t);

private:
    void collect();
    void placeDefault(const Control& c);
    void placeCustom(const Control& c, const ControlPlacement& p, float scale);
    bool showCustom(float scale);
    void showOptions();
    // The layout shown, as a custom one (what an edit starts from).
    ControlLayout snapshot() const;
    void updateOpacity();
    std::vector<engine::Rect> keepClearRects() const;

    std::vector<Control> controls_;
    ControlLayout layout_;
    engine::Vector2 shownFor_;  // the plane size the layout was fitted to
    float shownScale_ = 1;      // how much fitting shrank it; 0: the default is shown instead
    float lastTouch_ = 0;
    float fade_ = 1;
    bool hiddenForController_ = false;
    bool warned_ = false;
};

}  // namespace game
