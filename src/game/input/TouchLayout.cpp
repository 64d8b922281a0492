/*
 * Places, scales and fades the touch controls and applies the player's edits to them. Awake
 * records each control's default place before Start loads the stored layout and Show puts it on
 * screen; Update fits it again when the plane changes size. `layout_` holds what the player chose,
 * while `shownScale_` tells how it had to be shown, so fitting never alters the choice. Edits
 * start from snapshot(), which turns what is on screen into a custom layout, and are not stored
 * until Save is called.
 */
#include "game/input/TouchLayout.h"

#include <algorithm>

#include "game/input/AdBand.h"
#include "game/input/ControllerPresence.h"
#include "game/input/UIButton.h"
#include "game/input/UIJoystick.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"

namespace game {

FB_REGISTER_COMPONENT(TouchLayout)

using engine::Rect;
using engine::Vector2;

namespace {
constexpr float kFitStep = 0.05f;  // each try at fitting a stored layout shrinks it by this much
constexpr float kZoneTop = 0.8f;   // the floating stick's zone leaves the top of the screen free
constexpr float kZoneGap = 10;     // canvas units between the zone and a banner's place

Vector2 mirrored(Vector2 anchor) { return {1 - anchor.x, anchor.y}; }
}  // namespace

void TouchLayout::describe(engine::TypeBuilder<TouchLayout>& t) {
    t.field("stickZone", &TouchLayout::stickZone)
        .field("keepClear", &TouchLayout::keepClear)
        .field("gridStep", &TouchLayout::gridStep)
        .field("fadeAfter", &TouchLayout::fadeAfter)
        .field("fadedOpacity", &TouchLayout::fadedOpacity)
        .field("fadeSpeed", &TouchLayout::fadeSpeed)
        .op("Reload", &TouchLayout::Reload)
        .op("ResetLayout", &TouchLayout::ResetLayout)
        .op("Save", &TouchLayout::Save);
}

// Must come before the first Show: collect() takes the current places as the defaults, so running
// it after a custom layout is shown would record the moved places instead.
void TouchLayout::Awake() { collect(); }

void TouchLayout::Start() { Reload(); }

void TouchLayout::collect() {
    controls_.clear();
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& go = child->gameObject();
        auto* rect = dynamic_cast<engine::RectTransform*>(child);
        const bool stick = go.GetComponent<UIJoystick>() != nullptr;
        if (!rect || (!stick && !go.GetComponent<UIButton>())) continue;
        Control c;
        c.name = go.name;
        c.rect = rect;
        engine::CanvasGroup* group = go.GetComponent<engine::CanvasGroup>();
        // updateOpacity() fades a control through its group, so one is added where the HUD has
        // none.
        c.group = group ? group : go.AddComponent<engine::CanvasGroup>();
        c.stick = stick;
        // At least 1, because placeCustom() divides by it.
        c.diameter = std::max(rect->sizeDelta().x, 1.0f);
        c.anchorMin = rect->anchorMin();
        c.anchorMax = rect->anchorMax();
        c.pivot = rect->pivot();
        c.anchoredPosition = rect->anchoredPosition();
        controls_.push_back(c);
    }
}

int TouchLayout::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].name == name) return static_cast<int>(i);
    return -1;
}

void TouchLayout::Reload() {
    std::vector<std::string> names;
    for (const Control& c : controls_) names.push_back(c.name);
    Show(ControlLayout::Load(world().prefs(), names));
}

// Writes `layout_` without the fitting scale, so a layout shrunk for this screen is stored at its
// full sizes.
void TouchLayout::Save() { layout_.Save(world().prefs()); }

void TouchLayout::ResetLayout() {
    layout_.custom = false;
    layout_.controls.clear();
    Show(layout_);
    Save();
}

void TouchLayout::SetOptions(const ControlOptions& options) {
    // Mirroring keeps every control where the player put it, seen in the mirror.
    layout_.options = options;
    // Handedness is applied only while placing, so the stored centres need no change but every
    // control has to be placed again.
    Show(layout_);
    Save();
}

void TouchLayout::placeDefault(const Control& c) {
    engine::RectTransform* r = c.rect.get();
    if (!r) return;
    const bool left = layout_.options.leftHanded;
    // Mirroring swaps the ends: anchors from 0.1 to 0.3 become 0.7 to 0.9, so the mirrored maximum
    // has to serve as the minimum.
    const Vector2 lo = left ? mirrored(c.anchorMax) : c.anchorMin, hi = left ? mirrored(c.anchorMin) : c.anchorMax;
    const Vector2 pos = left ? Vector2{-c.anchoredPosition.x, c.anchoredPosition.y} : c.anchoredPosition;
    r->Set(lo, hi, left ? mirrored(c.pivot) : c.pivot, pos, r->sizeDelta());
    // Undoes the scale that an earlier placeCustom() may have left.
    r->SetLocalScale(engine::Vector3::one());
}

void TouchLayout::placeCustom(const Control& c, const ControlPlacement& p, float scale) {
    engine::RectTransform* r = c.rect.get();
    if (!r) return;
    const Vector2 plane = PlaneSize();
    // A store edited by hand keeps to the sizes the editor allows.
    const float size = engine::Mathf::Clamp(p.size, c.diameter * ControlLayout::kMinScale, c.diameter * ControlLayout::kMaxScale);
    // Fitting shrinks the control but not its distance from the others, which is how a smaller
    // scale pulls overlapping controls apart.
    const float radius = size * scale * 0.5f;
    Vector2 at{(layout_.options.leftHanded ? 1 - p.centre.x : p.centre.x) * plane.x, p.centre.y * plane.y};
    // A shape narrower than the one the layout was made on keeps every control on it.
    at.x = engine::Mathf::Clamp(at.x, std::min(radius, plane.x * 0.5f), std::max(plane.x - radius, plane.x * 0.5f));
    // On a plane 400 high, a radius of 50 allows 50 to 350. On one only 60 high both limits become
    // 30, so the control is centred and the lower limit never passes the upper.
    at.y = engine::Mathf::Clamp(at.y, std::min(radius, plane.y * 0.5f), std::max(plane.y - radius, plane.y * 0.5f));
    const Vector2 anchor{plane.x > 0 ? at.x / plane.x : 0.5f, plane.y > 0 ? at.y / plane.y : 0.5f};
    // Both anchors sit on one point with a central pivot and no offset, so the control stays at
    // that fraction of the plane and sizeDelta is its unscaled size.
    r->Set(anchor, anchor, {0.5f, 0.5f}, {}, r->sizeDelta());
    // With a default of 200, a stored size of 300 and a fitting scale of 0.5, k is 0.75 and the
    // control shows 150 wide.
    const float k = size * scale / c.diameter;
    r->SetLocalScale({k, k, 1});
}

bool TouchLayout::showCustom(float scale) {
    // The controls are really moved, then measured where they stand. A failed try leaves them
    // there, so the caller has to place them again.
    for (const Control& c : controls_) {
        // A control the layout does not name, such as a newly added button, keeps its default
        // place and is not shrunk.
        if (const ControlPlacement* p = layout_.Find(c.name)) placeCustom(c, *p, scale);
        else placeDefault(c);
    }
    return static_cast<bool>(CheckLayout(Shown(), PlaneSize(), std::nullopt, keepClearRects()));
}

void TouchLayout::Show(const ControlLayout& layout) {
    layout_ = layout;
    // Noted even if nothing fits, or Update would try again on every frame.
    shownFor_ = PlaneSize();
    showOptions();
    if (layout_.custom) {
        // Tries 1, 0.95, 0.9 and so on, keeping the largest that fits. The small tolerance lets
        // the last step run although repeated float subtraction may land just under kMinScale.
        for (float scale = 1.0f; scale >= ControlLayout::kMinScale - 1e-4f; scale -= kFitStep)
            if (showCustom(scale)) {
                shownScale_ = scale;
                return;
            }
        // Logged once per component, as resizing the window can bring this up again and again.
        if (!warned_) engine::Log("controls: the saved layout does not fit this screen; showing the default");
        warned_ = true;
    }
    // 0 marks a custom layout that is not the one on screen; snapshot() and StickHome() depend on
    // it.
    shownScale_ = layout_.custom ? 0.0f : 1.0f;
    for (const Control& c : controls_) placeDefault(c);
}

void TouchLayout::showOptions() {
    engine::RectTransform* zone = stickZone.get();
    if (!zone) return;
    zone->gameObject().SetActive(layout_.options.floatingStick);
    const bool left = layout_.options.leftHanded;
    // Its foot above the banner's place: the zone reaching under a banner would lift the whole
    // controls' screen (AdSafeArea's dodge) whenever one shows.
    const float foot = AdBand().height + kZoneGap;
    // Shrinking the height by `foot` and raising the middle by half of it moves only the lower
    // edge: with a foot of 60 the bottom rises 60 and the top stays.
    zone->Set({left ? 0.5f : 0.0f, 0}, {left ? 1.0f : 0.5f, kZoneTop}, {0.5f, 0.5f}, {0, foot * 0.5f}, {0, -foot});
}

Vector2 TouchLayout::PlaneSize() const {
    auto* r = dynamic_cast<const engine::RectTransform*>(&transform());
    return r ? r->size() : Vector2{};
}

float TouchLayout::UnitsPerPixel() const {
    auto* r = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!r) return 1;
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    // Corner 0 is the lower left and corner 2 the upper right. A plane 1000 units wide across 500
    // pixels gives 2; the width's factor serves for both axes.
    const float px = c[2].x - c[0].x;
    return px > 0 ? r->size().x / px : 1;
}

Vector2 TouchLayout::ScreenToPlane(Vector2 screen) const {
    auto* r = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!r) return screen;
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    // With the plane's corner at pixel (0, 100) and 2 units per pixel, pixel (50, 150) becomes
    // (100, 100).
    return (screen - Vector2{c[0].x, c[0].y}) * UnitsPerPixel();
}

Vector2 TouchLayout::PlaneToScreen(Vector2 plane) const {
    auto* r = dynamic_cast<const engine::RectTransform*>(&transform());
    if (!r) return plane;
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    // The exact reverse of ScreenToPlane(): the units are divided out before the corner is added.
    return Vector2{c[0].x, c[0].y} + plane / UnitsPerPixel();
}

Rect TouchLayout::AdBand() const {
    const Vector2 screen{static_cast<float>(world().screen.width), static_cast<float>(world().screen.height)};
    Rect band = ReservedAdBand(screen, UnitsPerPixel());
    // The plane may stand raised over a banner (its AdSafeArea): the banner stays at the bottom.
    band.y = ScreenToPlane({0, 0}).y;
    return band;
}

// Measured from the world corners, so it includes fitting, mirroring and a floating stick's
// present place. The radius comes from the width alone.
ControlCircle TouchLayout::ShownCircle(int index) const {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return {};
    const engine::RectTransform* r = controls_[static_cast<size_t>(index)].rect.get();
    if (!r) return {};
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    const Vector2 lo = ScreenToPlane({c[0].x, c[0].y}), hi = ScreenToPlane({c[2].x, c[2].y});
    return {(lo + hi) * 0.5f, std::fabs(hi.x - lo.x) * 0.5f};
}

std::vector<ControlCircle> TouchLayout::Shown() const {
    std::vector<ControlCircle> out;
    // A control whose rect is gone still adds an empty circle, so positions here match the indices
    // of `controls_`.
    for (size_t i = 0; i < controls_.size(); ++i) out.push_back(ShownCircle(static_cast<int>(i)));
    return out;
}

std::vector<Rect> TouchLayout::keepClearRects() const {
    std::vector<Rect> out;
    auto* own = dynamic_cast<const engine::RectTransform*>(&transform());
    engine::Canvas* canvas = own ? own->rootCanvas() : nullptr;
    if (!canvas) return out;
    for (const std::string& path : keepClear) {
        engine::Transform* t = canvas->transform().Find(path);
        auto* r = dynamic_cast<const engine::RectTransform*>(t);
        // A path that finds nothing is skipped, so a HUD without that button adds no limit.
        if (!r) continue;
        engine::Vector3 c[4];
        r->GetWorldCorners(c);
        const Vector2 lo = ScreenToPlane({c[0].x, c[0].y}), hi = ScreenToPlane({c[2].x, c[2].y});
        out.push_back({std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)});
    }
    return out;
}

ControlLayout TouchLayout::snapshot() const {
    ControlLayout l = layout_;
    // The stored layout serves as it is only when it is shown unshrunk and covers every control.
    // Otherwise the places are measured, so an edit starts from what the player sees. TryPlace()
    // and SetOpacity() index the result directly, so it has to be in the order of `controls_`.
    if (l.custom && l.controls.size() == controls_.size() && shownScale_ == 1.0f) return l;
    const Vector2 plane = PlaneSize();
    std::vector<ControlPlacement> placed;
    for (size_t i = 0; i < controls_.size(); ++i) {
        const ControlCircle c = ShownCircle(static_cast<int>(i));
        ControlPlacement p;
        p.name = controls_[i].name;
        p.centre = {plane.x > 0 ? c.centre.x / plane.x : 0.5f, plane.y > 0 ? c.centre.y / plane.y : 0.5f};
        // Centres are kept as for the right hand: one shown at 0.8 is stored as 0.2.
        if (l.options.leftHanded) p.centre.x = 1 - p.centre.x;
        p.size = c.radius * 2;
        const ControlPlacement* had = l.custom ? l.Find(p.name) : nullptr;
        p.opacity = had ? had->opacity : 1.0f;
        placed.push_back(p);
    }
    l.controls = placed;
    l.custom = true;
    return l;
}

float TouchLayout::ClampDiameter(int index, float diameter) const {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return diameter;
    const float d = controls_[static_cast<size_t>(index)].diameter;
    return engine::Mathf::Clamp(diameter, d * ControlLayout::kMinScale, d * ControlLayout::kMaxScale);
}

LayoutCheck TouchLayout::TryPlace(int index, Vector2 centre, float diameter) {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return {LayoutFault::OffScreen, index, -1};
    // Clamped before the check, so the size tested is the size kept.
    diameter = ClampDiameter(index, diameter);
    std::vector<ControlCircle> shown = Shown();
    // The move is tried on a copy of the circles; until the check passes, neither the controls nor
    // `layout_` change.
    shown[static_cast<size_t>(index)] = {centre, diameter * 0.5f};
    LayoutCheck check = CheckLayout(shown, PlaneSize(), AdBand(), keepClearRects(), index);
    if (!check) return check;
    ControlLayout l = snapshot();
    const Vector2 plane = PlaneSize();
    ControlPlacement& p = l.controls[static_cast<size_t>(index)];
    p.centre = {centre.x / plane.x, centre.y / plane.y};
    if (l.options.leftHanded) p.centre.x = 1 - p.centre.x;
    p.size = diameter;
    layout_ = l;
    shownScale_ = 1;
    // Every control is placed, not just the edited one, since the snapshot may have replaced a
    // default or shrunken layout.
    for (size_t i = 0; i < controls_.size(); ++i) placeCustom(controls_[i], layout_.controls[i], 1.0f);
    return check;
}

void TouchLayout::SetOpacity(int index, float opacity) {
    if (index < 0 || index >= static_cast<int>(controls_.size())) return;
    // Changing the opacity alone also makes the layout custom, fixing the places now shown.
    ControlLayout l = snapshot();
    l.controls[static_cast<size_t>(index)].opacity = engine::Mathf::Clamp(opacity, ControlLayout::kMinOpacity, 1.0f);
    layout_ = l;
    shownScale_ = 1;
    for (size_t i = 0; i < controls_.size(); ++i) placeCustom(controls_[i], layout_.controls[i], 1.0f);
    updateOpacity();
}

float TouchLayout::Opacity(int index) const {
    if (index < 0 || index >= static_cast<int>(controls_.size()) || !layout_.custom) return 1.0f;
    const ControlPlacement* p = layout_.Find(controls_[static_cast<size_t>(index)].name);
    return p ? p->opacity : 1.0f;
}

// Moves the stick on screen only; `layout_` keeps its real place for StickHome(). The limits to
// the plane come first and the lift over the banner last: a band from 0 to 100 and a radius of 80
// put the centre at 180.
void TouchLayout::MoveStickTo(Vector2 screen) {
    for (const Control& c : controls_) {
        engine::RectTransform* r = c.rect.get();
        if (!c.stick || !r) continue;
        const Vector2 plane = PlaneSize();
        const float radius = ShownCircle(IndexOf(c.name)).radius;
        Vector2 at = ScreenToPlane(screen);
        at.x = engine::Mathf::Clamp(at.x, std::min(radius, plane.x * 0.5f), std::max(plane.x - radius, plane.x * 0.5f));
        at.y = engine::Mathf::Clamp(at.y, std::min(radius, plane.y * 0.5f), std::max(plane.y - radius, plane.y * 0.5f));
        // A thumb just above the banner's place: the stick stands clear of it all the same.
        if (const Rect band = AdBand(); CircleMeetsRect({at, radius}, band)) at.y = band.y + band.height + radius;
        const Vector2 anchor{at.x / plane.x, at.y / plane.y};
        // Set() is not given a scale, so the stick keeps the size it was shown at.
        r->Set(anchor, anchor, {0.5f, 0.5f}, {}, r->sizeDelta());
    }
}

void TouchLayout::StickHome() {
    for (const Control& c : controls_) {
        if (!c.stick) continue;
        const ControlPlacement* p = layout_.custom ? layout_.Find(c.name) : nullptr;
        // The same scale as the rest of the layout, or the default place when the custom layout
        // did not fit.
        if (p && shownScale_ > 0) placeCustom(c, *p, shownScale_);
        else placeDefault(c);
    }
}

void TouchLayout::Update() {
    // Comes before updateOpacity(), which reads `inUse`.
    ControllerPresence::Observe(world());
    // A new window size: fit the layout to it again.
    if (PlaneSize() != shownFor_) Show(layout_);
    updateOpacity();
}

void TouchLayout::updateOpacity() {
    // Unscaled time keeps the fade going when game time is slowed or stopped.
    const float now = time().unscaledTime;
    if (auto* input = world().GetSubsystem<engine::Input>(); input && input->touchCount() > 0) lastTouch_ = now;
    hiddenForController_ = ControllerPresence::inUse;
    float target = 1;
    // The order is the priority: editing beats a controller in use, which beats the fade at rest.
    if (editing) target = 1;
    else if (hiddenForController_) target = 0;
    else if (layout_.options.fadeAtRest && now - lastTouch_ > fadeAfter) target = fadedOpacity;
    // Back at once for a touch; away gently.
    if (target >= fade_) fade_ = target;
    else fade_ = std::max(target, fade_ - fadeSpeed * time().unscaledDeltaTime);
    // The two multiply: a control the player set to 0.5 shows at 0.15 when faded to 0.3.
    for (size_t i = 0; i < controls_.size(); ++i)
        if (engine::CanvasGroup* g = controls_[i].group.get()) g->alpha = Opacity(static_cast<int>(i)) * fade_;
}

}  // namespace game
