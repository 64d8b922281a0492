#include "game/input/DesktopControls.h"

#include "platform/input/Input.h"
#include "platform/ui/UiSubsystem.h"

namespace game {

FB_REGISTER_RECORD(DesktopKey)
FB_REGISTER_COMPONENT(DesktopControls)

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

void DesktopKey::describe(engine::TypeBuilder<DesktopKey>& t) {
    t.field("target", &DesktopKey::target)
        .field("key", &DesktopKey::key)
        .field("altKey", &DesktopKey::altKey)
        .field("padButton", &DesktopKey::padButton);
}

void DesktopControls::describe(engine::TypeBuilder<DesktopControls>& t) {
    t.field("joystick", &DesktopControls::joystick)
        .field("joystickReach", &DesktopControls::joystickReach)
        .field("stickDeadZone", &DesktopControls::stickDeadZone)
        .field("buttons", &DesktopControls::buttons);
}

namespace {
constexpr int kStickFinger = DesktopControls::kFirstFinger;
constexpr int kButtonFinger = DesktopControls::kFirstFinger + 1;

// Held now, or pressed since the last frame: a key tapped between two frames holds its finger
// for one frame, so even the shortest tap is a press.
bool isDown(const engine::Input& input, KeyCode k) { return input.GetKey(k) || input.GetKeyDown(k); }
}  // namespace

bool DesktopControls::onScreen(const engine::RectTransform* element, Vector2& centre, float& scale) const {
    auto* ui = world().GetSubsystem<engine::UiSubsystem>();
    if (!ui || !element) return false;
    if (!ui->ElementCentre(element->gameObject(), centre) || !ui->ElementScale(element->gameObject(), scale)) return false;
    // Covered (by the fade image, another screen): a finger put down now would land on the cover.
    engine::GameObject* hit = ui->Raycast(centre);
    return hit && hit->transform().IsChildOf(*element);
}

Vector2 DesktopControls::heldDirection() const {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return {};
    auto any = [&](std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys)
            if (isDown(*input, k)) return true;
        return false;
    };
    Vector2 d;
    if (any({KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDPadLeft})) d.x -= 1;
    if (any({KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickDPadRight})) d.x += 1;
    if (any({KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickDPadUp})) d.y += 1;
    if (any({KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDPadDown})) d.y -= 1;
    if (d == Vector2{}) {
        Vector2 axes{input->GetAxis("Joypad Left-Right"), input->GetAxis("Joypad Up-Down")};
        if (axes.magnitude() >= stickDeadZone) d = axes;
    }
    return d;
}

void DesktopControls::press(int id, Finger& f, Vector2 at) {
    world().GetSubsystem<engine::Input>()->QueuePointer(id, TouchPhase::Began, at);
    f = {true, at};
}

void DesktopControls::move(int id, Finger& f, Vector2 to) {
    if (to == f.position) return;
    world().GetSubsystem<engine::Input>()->QueuePointer(id, TouchPhase::Moved, to);
    f.position = to;
}

void DesktopControls::lift(int id, Finger& f) {
    if (!f.down) return;
    if (auto* input = world().GetSubsystem<engine::Input>()) input->QueuePointer(id, TouchPhase::Ended, f.position);
    f.down = false;
}

void DesktopControls::Update() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    fingers_.resize(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DesktopKey& b = buttons[i];
        Finger& f = fingers_[i];
        const int id = kButtonFinger + static_cast<int>(i);
        Vector2 centre;
        float scale = 1;
        bool held = isDown(*input, b.key) || isDown(*input, b.altKey) || isDown(*input, b.padButton);
        // The screen test (a raycast of the whole UI) only for a key that is held: a control
        // with no key down has no finger to put down or keep.
        bool shown = held && onScreen(b.target.get(), centre, scale);
        if (held && shown && !f.down) press(id, f, centre);
        if ((!held || !shown) && f.down) lift(kButtonFinger + static_cast<int>(i), f);
    }

    // The stick: down at its centre first, then towards the direction from the next frame on,
    // so the press lands on the stick whatever its size.
    Vector2 centre;
    float scale = 1;
    Vector2 dir = heldDirection();
    bool shown = dir != Vector2{} && onScreen(joystick.get(), centre, scale);
    if (dir == Vector2{} || !shown) {
        lift(kStickFinger, stick_);
    } else if (!stick_.down) {
        press(kStickFinger, stick_, centre);
    } else {
        Vector2 unit = dir.magnitude() > 1 ? dir.normalized() : dir;
        Vector2 target = centre + unit * (joystickReach * scale);
        // One frame after arriving, the finger creeps a pixel further out along the same line, as
        // a thumb never rests still: the stick repeats the direction once more.
        Vector2 nudged = target + unit.normalized() * scale;
        if (stick_.position != nudged) move(kStickFinger, stick_, stick_.position == target ? nudged : target);
    }
}

void DesktopControls::OnDisable() {
    lift(kStickFinger, stick_);
    for (size_t i = 0; i < fingers_.size(); ++i) lift(kButtonFinger + static_cast<int>(i), fingers_[i]);
}

}  // namespace game
