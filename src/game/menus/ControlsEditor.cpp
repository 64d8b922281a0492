/*
 * Lets the player rearrange the touch controls by dragging. A press picks a control or the resize
 * dot and sets grab_, each drag turns the pointer into a new centre or diameter and offers it to
 * TouchLayout::TryPlace, and the release saves. TouchLayout holds the circles and options; this
 * screen keeps the selection, the grab and whether the last message was a refusal. LateUpdate
 * redraws the ring, dot and labels from the layout each frame.
 */
#include "game/menus/ControlsEditor.h"

#include <cmath>

#include "game/input/TouchLayout.h"
#include "game/ui/UIManager.h"
#include "platform/ui/Image.h"

namespace game {

FB_REGISTER_COMPONENT(ControlsEditor)

using engine::Vector2;

namespace {
constexpr const char* kHint = "Drag a control to move it, the dot to resize it";
const engine::Color kRingOk{1.0f, 0.78f, 0.24f, 1};
const engine::Color kRingRefused{0.9f, 0.28f, 0.3f, 1};

std::string onOff(const char* what, bool on) { return std::string(what) + (on ? ": ON" : ": OFF"); }
}  // namespace

void ControlsEditor::describe(engine::TypeBuilder<ControlsEditor>& t) {
    t.field("selection", &ControlsEditor::selection)
        .field("handle", &ControlsEditor::handle)
        .field("grid", &ControlsEditor::grid)
        .field("opacity", &ControlsEditor::opacity)
        .field("status", &ControlsEditor::status)
        .field("gridLabel", &ControlsEditor::gridLabel)
        .field("stickLabel", &ControlsEditor::stickLabel)
        .field("fadeLabel", &ControlsEditor::fadeLabel)
        .field("handLabel", &ControlsEditor::handLabel)
        .field("handleReach", &ControlsEditor::handleReach)
        .field("backTo", &ControlsEditor::backTo)
        .op("ToggleGrid", &ControlsEditor::ToggleGrid)
        .op("ToggleFloating", &ControlsEditor::ToggleFloating)
        .op("ToggleFade", &ControlsEditor::ToggleFade)
        .op("ToggleLeftHanded", &ControlsEditor::ToggleLeftHanded)
        .op("ResetLayout", &ControlsEditor::ResetLayout)
        .op("Opacity", &ControlsEditor::Opacity)
        .op("Done", &ControlsEditor::Done)
        .op("Select", &ControlsEditor::Select);
}

TouchLayout* ControlsEditor::layout() {
    // Kept after the first find; the search is repeated while the reference is empty.
    if (!layout_) layout_ = FindObjectOfType<TouchLayout>(true);
    return layout_.get();
}

void ControlsEditor::OnEnable() {
    if (TouchLayout* l = layout()) l->editing = true;
    // Clearing the selection writes no status text, so the hint is set separately after it.
    Select(-1);
    say(kHint, false);
    refreshLabels();
}

void ControlsEditor::OnDisable() {
    // Uses the kept reference, not layout(), so closing the screen never starts a search.
    if (TouchLayout* l = layout_.get()) {
        l->editing = false;
        l->Save();
    }
    // Drops a drag still under way, so after reopening nothing moves until a new press.
    grab_ = Grab::None;
}

void ControlsEditor::say(const std::string& text, bool fault) {
    if (engine::Text* s = status.get()) s->text = text;
    // LateUpdate picks the ring's colour from this, so each message also sets or clears the red.
    refused_ = fault;
}

void ControlsEditor::refreshLabels() {
    TouchLayout* l = layout();
    if (!l) return;
    const ControlOptions& o = l->layout().options;
    const auto set = [](engine::Ref<engine::Text>& label, const std::string& text) {
        // This runs every frame, so a label is written only when its text differs.
        if (engine::Text* t = label.get(); t && t->text != text) t->text = text;
    };
    set(gridLabel, onOff("GRID", o.snapToGrid));
    set(stickLabel, o.floatingStick ? "STICK: FLOATING" : "STICK: FIXED");
    set(fadeLabel, onOff("FADE", o.fadeAtRest));
    set(handLabel, o.leftHanded ? "LEFT-HANDED" : "RIGHT-HANDED");
    if (engine::GameObject* g = grid.get(); g && g->activeSelf() != o.snapToGrid) g->SetActive(o.snapToGrid);
}

void ControlsEditor::ToggleGrid() {
    if (TouchLayout* l = layout()) {
        // Each toggle edits a copy and hands back the whole set, so the other options keep their
        // values.
        ControlOptions o = l->layout().options;
        o.snapToGrid = !o.snapToGrid;
        l->SetOptions(o);
    }
    refreshLabels();
}

void ControlsEditor::ToggleFloating() {
    if (TouchLayout* l = layout()) {
        ControlOptions o = l->layout().options;
        o.floatingStick = !o.floatingStick;
        l->SetOptions(o);
    }
    refreshLabels();
}

void ControlsEditor::ToggleFade() {
    if (TouchLayout* l = layout()) {
        ControlOptions o = l->layout().options;
        o.fadeAtRest = !o.fadeAtRest;
        l->SetOptions(o);
    }
    refreshLabels();
}

void ControlsEditor::ToggleLeftHanded() {
    if (TouchLayout* l = layout()) {
        ControlOptions o = l->layout().options;
        o.leftHanded = !o.leftHanded;
        l->SetOptions(o);
    }
    refreshLabels();
}

void ControlsEditor::ResetLayout() {
    if (TouchLayout* l = layout()) l->ResetLayout();
    Select(-1);
    say("Back to the default layout", false);
    refreshLabels();
}

void ControlsEditor::Opacity(float value) {
    TouchLayout* l = layout();
    if (!l || selected_ < 0) return;
    l->SetOpacity(selected_, value);
    l->Save();
}

void ControlsEditor::Done() {
    if (TouchLayout* l = layout()) l->Save();
    if (UIManager* ui = FindObjectOfType<UIManager>()) ui->ShowMenu(backTo);
}

void ControlsEditor::Select(int index) {
    TouchLayout* l = layout();
    // An index out of range or a missing layout becomes -1: with 8 controls, 7 is kept and 8
    // clears the selection.
    selected_ = l && index >= 0 && index < static_cast<int>(l->controls().size()) ? index : -1;
    if (engine::Slider* s = opacity.get()) {
        // Shows the stored opacity without raising the slider's change event, so choosing a
        // control does not count as an edit.
        s->SetValueWithoutNotify(l && selected_ >= 0 ? l->Opacity(selected_) : 1.0f);
        s->interactable = selected_ >= 0;
    }
    if (selected_ >= 0) say(l->controls()[static_cast<size_t>(selected_)].name + ": " + kHint, false);
}

void ControlsEditor::OnPointerDown(engine::PointerEventData& e) {
    TouchLayout* l = layout();
    grab_ = Grab::None;
    if (!l) return;
    const Vector2 at = l->ScreenToPlane(e.position);
    // The dot is tested before the circles: it sits on the rim, so part of its reach lies over the
    // control, and a press there would otherwise start a move.
    if (selected_ >= 0) {
        const ControlCircle c = l->ShownCircle(selected_);
        // 0.7071 is the sine and cosine of 45 degrees, which puts the dot on the rim along the
        // diagonal: radius 100 gives an offset of about (70.7, 70.7). LateUpdate draws the dot by
        // the same formula, and the two must agree.
        const Vector2 dot = c.centre + Vector2{c.radius, c.radius} * 0.70710678f;
        if (Vector2::Distance(at, dot) <= handleReach) {
            grab_ = Grab::Resize;
            return;
        }
    }
    // The control drawn on top wins where two come close.
    const std::vector<ControlCircle> shown = l->Shown();
    // The index is signed so that counting down can end: it stops at -1, which is also where an
    // empty list starts.
    for (int i = static_cast<int>(shown.size()) - 1; i >= 0; --i) {
        const ControlCircle& c = shown[static_cast<size_t>(i)];
        // A control the level has put away is not drawn: it cannot be picked up either.
        const engine::RectTransform* r = l->controls()[static_cast<size_t>(i)].rect.get();
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        if (Vector2::Distance(at, c.centre) <= c.radius) {
            Select(i);
            grab_ = Grab::Move;
            // Keeps the control from jumping to the finger: a centre at (100, 50) pressed at (110,
            // 45) gives (-10, 5), which OnDrag adds back to the pointer.
            grabOffset_ = c.centre - at;
            return;
        }
    }
    Select(-1);
    say(kHint, false);
}

void ControlsEditor::OnDrag(engine::PointerEventData& e) {
    TouchLayout* l = layout();
    if (!l || selected_ < 0 || grab_ == Grab::None) return;
    const Vector2 at = l->ScreenToPlane(e.position);
    const ControlCircle c = l->ShownCircle(selected_);
    const bool snap = l->layout().options.snapToGrid;
    // A move changes only the centre and a resize only the diameter; the other value is offered as
    // it stands.
    Vector2 centre = c.centre;
    float diameter = c.radius * 2;
    if (grab_ == Grab::Move) {
        centre = at + grabOffset_;
        if (snap) centre = SnapToGrid(centre, l->gridStep);
    } else {
        // The finger is taken as a point on the rim, so 60 units from the centre gives a diameter
        // of 120.
        diameter = 2 * Vector2::Distance(at, c.centre);
        // Sizes snap to half grid steps: with a step of 20, a diameter of 93 is 9.3 halves and
        // becomes 90.
        if (snap) diameter = std::round(diameter / (l->gridStep * 0.5f)) * (l->gridStep * 0.5f);
    }
    const LayoutCheck check = l->TryPlace(selected_, centre, diameter);
    if (check) say(l->controls()[static_cast<size_t>(selected_)].name, false);
    else say(FaultText(check.fault), true);
}

void ControlsEditor::OnPointerUp(engine::PointerEventData&) {
    // A press that hit nothing leaves grab_ at None, and then there is nothing to store.
    if (grab_ != Grab::None)
        if (TouchLayout* l = layout()) l->Save();
    grab_ = Grab::None;
}

void ControlsEditor::LateUpdate() {
    // The controls may wake after this screen: their stored options show once they have.
    refreshLabels();
    TouchLayout* l = layout();
    engine::RectTransform* ring = selection.get();
    engine::RectTransform* dot = handle.get();
    const bool shown = l && selected_ >= 0;
    // Switched before the early return, so that ring and dot disappear once the selection is
    // cleared.
    if (ring) ring->gameObject().SetActive(shown);
    if (dot) dot->gameObject().SetActive(shown);
    if (!shown) return;
    const ControlCircle c = l->ShownCircle(selected_);
    // By the screen: this screen's rectangle may stand above a banner, the controls' not.
    const auto place = [&](engine::RectTransform* r, Vector2 at, float size) {
        r->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {size, size});
        const Vector2 p = l->PlaneToScreen(at);
        r->SetPosition({p.x, p.y, 0});
    };
    if (ring) {
        // The ring reaches 8 units beyond the control on each side: a radius of 50 gives a size of
        // 116.
        place(ring, c.centre, c.radius * 2 + 16);
        if (auto* img = ring->gameObject().GetComponent<engine::Image>()) img->color = refused_ ? kRingRefused : kRingOk;
    }
    if (dot) place(dot, c.centre + Vector2{c.radius, c.radius} * 0.70710678f, 34);
}

}  // namespace game
