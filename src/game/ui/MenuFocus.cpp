/*
 * Drives menu focus from keys, d-pad and stick. Update reads the input, then moves the focus or
 * works the focused element, and finally revalidates it through show(), which drops an element
 * that is no longer a candidate. LateUpdate fits the ring to the result. The focus reference and
 * the shown flag are separate, so hiding keeps the element for the next time. The static
 * menuKeysTaken flag mirrors the shown state for other input code, so each way out of menu mode
 * has to clear it.
 */
#include "game/ui/MenuFocus.h"

#include <cmath>

#include "game/input/ControllerPresence.h"
#include "game/input/DesktopControls.h"
#include "game/input/KeyBindings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ModalKeys.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSubsystem.h"

namespace game {

FB_REGISTER_COMPONENT(MenuFocus)

using engine::KeyCode;
using engine::Vector2;

namespace {
constexpr float kStickPush = 0.6f;  // the stick counts as a press past this

// Corners 0 and 2 are diagonal opposites, so their differences give width and height. An element
// without a RectTransform counts as size zero.
Vector2 sizeOf(const engine::Selectable& s) {
    auto* r = dynamic_cast<const engine::RectTransform*>(&s.transform());
    if (!r) return {};
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    return {std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
}
}  // namespace

void MenuFocus::describe(engine::TypeBuilder<MenuFocus>& t) {
    t.field("ring", &MenuFocus::ring)
        .field("touchControls", &MenuFocus::touchControls)
        .field("hud", &MenuFocus::hud)
        .field("margin", &MenuFocus::margin)
        .field("sliderStep", &MenuFocus::sliderStep)
        .op("Activate", &MenuFocus::Activate)
        .op("Hide", &MenuFocus::Hide)
        // Before the panels' own keys (ModalKeys, order 0): with the focus shown, A and Return
        // press the element it is on, and the panel's default button does not take the press too.
        .order(-10);
}

// With no touchControls reference this is always true; a missing hud is simply left out of the
// test.
bool MenuFocus::inMenus() const {
    const engine::GameObject* controls = touchControls.get();
    const engine::GameObject* round = hud.get();
    return !controls || !controls->activeInHierarchy() || (round && !round->activeInHierarchy());
}

Vector2 MenuFocus::centreOf(const engine::Selectable& s) const {
    auto* r = dynamic_cast<const engine::RectTransform*>(&s.transform());
    if (!r) return {};
    engine::Vector3 c[4];
    r->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

std::vector<engine::Selectable*> MenuFocus::Candidates() const {
    std::vector<engine::Selectable*> out;
    auto* ui = world().GetSubsystem<engine::UiSubsystem>();
    if (!ui) return out;
    for (engine::Selectable* s : world().FindObjectsOfType<engine::Selectable>()) {
        if (!s->transform().IsChildOf(transform()) || !s->IsInteractable()) continue;
        // Selectables that are not buttons, toggles or sliders (the touch controls' own) are
        // not worked from menus.
        if (!dynamic_cast<engine::Button*>(s) && !dynamic_cast<engine::Toggle*>(s) && !dynamic_cast<engine::Slider*>(s))
            continue;
        // Probes the UI at the element's centre. The hit may be a child, such as a button's label,
        // so descendants count too; an element covered at its centre drops out even if its edges
        // show.
        engine::GameObject* hit = ui->Raycast(centreOf(*s));
        if (hit && hit->transform().IsChildOf(s->transform())) out.push_back(s);
    }
    return out;
}

// Keeps the current focus while it is still a candidate, otherwise picks the largest one. With no
// candidates the focus becomes null and stays hidden.
void MenuFocus::show() {
    const std::vector<engine::Selectable*> all = Candidates();
    engine::Selectable* current = focus_.get();
    if (current && std::find(all.begin(), all.end(), current) != all.end()) {
        shown_ = true;
        return;
    }
    // A screen opens on its biggest element: PLAY, NEXT LEVEL, RESUME.
    engine::Selectable* best = nullptr;
    float bestArea = -1;
    for (engine::Selectable* s : all) {
        const Vector2 size = sizeOf(*s);
        // The extra 1 lets the first element found keep its place against others of practically
        // equal area, so rounding doesn't decide.
        if (size.x * size.y > bestArea + 1) {
            best = s;
            bestArea = size.x * size.y;
        }
    }
    focus_ = best;
    shown_ = best != nullptr;
}

void MenuFocus::Move(Vector2 direction) {
    // Read before show(), which sets the flag itself and would hide that this is the first press.
    const bool wasShown = shown_ && focus_;
    show();
    engine::Selectable* from = focus_.get();
    if (!wasShown || !from) return;  // the first press shows where the focus is
    if (auto* slider = dynamic_cast<engine::Slider*>(from); slider && direction.x != 0 && direction.y == 0) {
        // The step is a share of the range: with 0 to 10 and a step of 0.1, one press right adds
        // 1.
        slider->SetValue(slider->value() + (slider->maxValue - slider->minValue) * sliderStep * direction.x);
        return;
    }
    const Vector2 at = centreOf(*from);
    engine::Selectable* best = nullptr;
    float bestScore = 0;
    for (engine::Selectable* s : Candidates()) {
        if (s == from) continue;
        const Vector2 d = centreOf(*s) - at;
        const float along = d.x * direction.x + d.y * direction.y;
        // Skips elements behind the focus or level with it in the pressed direction.
        if (along <= 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Sideways distance costs double, favouring elements in line. Pressing right, one 100 to
        // the right scores 100, while one 60 right and 30 up scores 60 + 60 = 120 and loses.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (best) focus_ = best;
}

void MenuFocus::Activate() {
    engine::Selectable* s = focus_.get();
    // Checked again because the element may have been disabled since it was focused. A focused
    // slider passes this test but has no action here.
    if (!shown_ || !s || !s->IsInteractable()) return;
    if (auto* b = dynamic_cast<engine::Button*>(s)) b->Click();
    else if (auto* t = dynamic_cast<engine::Toggle*>(s)) t->SetIsOn(!t->isOn());
}

void MenuFocus::Hide() { shown_ = false; }

Vector2 MenuFocus::stickDirection() {
    auto* input = world().GetSubsystem<engine::Input>();
    const Vector2 stick{input->GetAxis("Joypad Left-Right"), input->GetAxis("Joypad Up-Down")};
    Vector2 pushed;
    // Only crossing the threshold counts: going from 0.5 to 0.7 gives one press, and holding at
    // 0.7 gives none until the stick drops below 0.6.
    if (std::fabs(stick.x) >= kStickPush && std::fabs(lastStick_.x) < kStickPush) pushed.x = stick.x > 0 ? 1.0f : -1.0f;
    if (std::fabs(stick.y) >= kStickPush && std::fabs(lastStick_.y) < kStickPush) pushed.y = stick.y > 0 ? 1.0f : -1.0f;
    lastStick_ = stick;
    return pushed;
}

void MenuFocus::Update() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    ControllerPresence::Observe(world());
    // Read before the menu check, so the last stick position stays current during a round. A stick
    // already held when a menu opens is then not taken as a new press.
    const Vector2 stick = stickDirection();
    if (!inMenus()) {
        shown_ = false;
        DesktopControls::menuKeysTaken = false;
        return;
    }
    if (input->anyTouchBegan())
        for (const engine::Touch& t : input->touches())
            if (t.fingerId < DesktopControls::kFirstFinger) shown_ = false;
    if (!KeyBindings::CapturingKeys(world())) {
        const auto down = [&](KeyCode a, KeyCode b) { return input->GetKeyDown(a) || input->GetKeyDown(b); };
        Vector2 d = stick;
        // Keys override the stick, and the later tests win: left and down pressed together move
        // down.
        if (down(KeyCode::LeftArrow, KeyCode::JoystickDPadLeft)) d = {-1, 0};
        if (down(KeyCode::RightArrow, KeyCode::JoystickDPadRight)) d = {1, 0};
        if (down(KeyCode::UpArrow, KeyCode::JoystickDPadUp)) d = {0, 1};
        if (down(KeyCode::DownArrow, KeyCode::JoystickDPadDown)) d = {0, -1};
        // A direction takes precedence, so a frame with both a move and a confirm press only
        // moves.
        if (d != Vector2{}) Move(d);
        else if (shown_ && focus_ && !engine::ModalKeys::FrameConsumed(world()) &&
                 (down(KeyCode::Return, KeyCode::JoystickA) || down(KeyCode::Space, KeyCode::JoystickStart))) {
            engine::ModalKeys::ConsumeFrame(world());
            Activate();
        }
    }
    // A controller in hand: the focus is there from the start of every screen.
    if (ControllerPresence::inUse && !shown_) show();
    else if (shown_) show();  // the focused element may have gone with its screen
    // Set last, because show() above may have turned the focus on or off.
    DesktopControls::menuKeysTaken = shown_;
}

// Repeats the visibility tests, as the focused object may have been deactivated since Update, for
// example by its own click.
void MenuFocus::LateUpdate() {
    engine::RectTransform* r = ring.get();
    if (!r) return;
    engine::Selectable* s = focus_.get();
    const bool visible = shown_ && s && inMenus() && s->gameObject().activeInHierarchy();
    if (r->gameObject().activeSelf() != visible) r->gameObject().SetActive(visible);
    if (!visible) return;
    auto* target = dynamic_cast<const engine::RectTransform*>(&s->transform());
    auto* parent = r->parentRect();
    if (!target || !parent) return;
    engine::Vector3 c[4], p[4];
    target->GetWorldCorners(c);
    parent->GetWorldCorners(p);
    const float px = p[2].x - p[0].x;
    // Converts world distances to the parent's units. A parent 800 units wide spanning 400 in
    // world space gives 2, so an element 100 wide becomes 200; a parent of no width falls back to
    // 1.
    const float units = px > 0 ? parent->size().x / px : 1;
    const Vector2 lo{(std::min(c[0].x, c[2].x) - p[0].x) * units, (std::min(c[0].y, c[2].y) - p[0].y) * units};
    const Vector2 size{std::fabs(c[2].x - c[0].x) * units, std::fabs(c[2].y - c[0].y) * units};
    // The margin is added on both sides: with 8, a 200 by 80 element gets a 216 by 96 ring whose
    // corner moves 8 left and 8 down.
    r->Set({0, 0}, {0, 0}, {0, 0}, lo - Vector2{margin, margin}, size + Vector2{2 * margin, 2 * margin});
}

// Update may no longer run to clear the shared flag, which would leave the play keys resting.
void MenuFocus::OnDisable() {
    shown_ = false;
    DesktopControls::menuKeysTaken = false;
}

}  // namespace game
