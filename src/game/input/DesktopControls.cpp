/*
 * Turns held keys and the controller's stick into queued pointer events. ApplyBindings lays the
 * player's keys over the defaults in boundButtons_ and boundDirections_, which Update polls;
 * `buttons` and `directions` stay as they were set, so the defaults can be worked out again.
 * Update then presses, moves or lifts one finger per bound button and one for the stick, putting a
 * finger down only where onScreen finds the control within reach. Each Finger remembers what was
 * last queued, so its Ended goes out at the place it last was.
 */
#include "game/input/DesktopControls.h"

#include "game/input/UIButton.h"
#include "platform/core/ClassWide.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSubsystem.h"

namespace game {

FB_REGISTER_RECORD(DesktopKey)
FB_REGISTER_COMPONENT(DesktopControls)
FB_CLASS_WIDE(DesktopControls::menuKeysTaken, bool)

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

void DesktopKey::describe(engine::TypeBuilder<DesktopKey>& t) {
    t.field("target", &DesktopKey::target)
        .field("action", &DesktopKey::action)
        .field("key", &DesktopKey::key)
        .field("altKey", &DesktopKey::altKey)
        .field("padButton", &DesktopKey::padButton);
}

// Only the settings are described. The bound keys and the fingers are run-time state that
// ApplyBindings and Update build.
void DesktopControls::describe(engine::TypeBuilder<DesktopControls>& t) {
    t.field("joystick", &DesktopControls::joystick)
        .field("joystickReach", &DesktopControls::joystickReach)
        .field("stickDeadZone", &DesktopControls::stickDeadZone)
        .field("joystickZone", &DesktopControls::joystickZone)
        .field("buttons", &DesktopControls::buttons)
        .field("directions", &DesktopControls::directions);
}

namespace {
constexpr int kStickFinger = DesktopControls::kFirstFinger;
// Button i uses finger 1001 + i, so the stick's 1000 never collides with a button.
constexpr int kButtonFinger = DesktopControls::kFirstFinger + 1;

// Leaves the target empty: a direction is known by its action name alone.
DesktopKey direction(const char* action, KeyCode key, KeyCode alt, KeyCode pad) {
    DesktopKey d;
    d.action = action;
    d.key = key;
    d.altKey = alt;
    d.padButton = pad;
    return d;
}

// Held now, or pressed since the last frame: a key tapped between two frames holds its finger
// for one frame, so even the shortest tap is a press.
bool isDown(const engine::Input& input, KeyCode k) { return input.GetKey(k) || input.GetKeyDown(k); }
}  // namespace

// The binding's own action wins over the one on its target's UIButton. An empty result marks a
// menu key, which the methods below leave out of the player's bindings.
std::string DesktopControls::actionOf(const DesktopKey& b) const {
    if (!b.action.empty()) return b.action;
    if (const engine::RectTransform* t = b.target.get())
        if (const UIButton* button = t->gameObject().GetComponent<UIButton>()) return button->actionDown;
    return "";
}

// Gives one entry per action, buttons before directions. When two entries share an action the
// first one's keys are the default, and ApplyBindings later gives both the same keys.
std::vector<KeyBinding> DesktopControls::DefaultBindings() const {
    std::vector<KeyBinding> out;
    std::vector<DesktopKey> dirs = directions;
    if (dirs.empty())
        dirs = {direction("Left", KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDPadLeft),
                direction("Right", KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickDPadRight),
                direction("Up", KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickDPadUp),
                direction("Down", KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDPadDown)};
    // The casts give both pointers one type, which the braced list needs: `buttons` is const in
    // this method and `dirs` is not.
    for (const std::vector<DesktopKey>* list : {static_cast<const std::vector<DesktopKey>*>(&buttons), static_cast<const std::vector<DesktopKey>*>(&dirs)})
        for (const DesktopKey& b : *list) {
            const std::string action = actionOf(b);
            if (action.empty()) continue;
            bool seen = false;
            for (const KeyBinding& k : out) seen = seen || k.action == action;
            if (!seen) out.push_back({action, b.key, b.altKey, b.padButton});
        }
    return out;
}

std::vector<KeyBinding> DesktopControls::Bindings() const {
    return KeyBindings::Load(world().prefs(), DefaultBindings());
}

void DesktopControls::ApplyBindings() {
    // Remembered so that Update can tell when the player's keys have changed since this reading.
    boundVersion_ = KeyBindings::version;
    const std::vector<KeyBinding> bound = Bindings();
    const auto apply = [&](DesktopKey& b) {
        const std::string action = actionOf(b);
        for (const KeyBinding& k : bound)
            if (!action.empty() && k.action == action) {
                b.key = k.key;
                b.altKey = k.altKey;
                b.padButton = k.pad;
            }
    };
    // Starts from a fresh copy, so buttons without an action or a matching binding keep the keys
    // they were set up with.
    boundButtons_ = buttons;
    for (DesktopKey& b : boundButtons_) apply(b);
    // Rebuilt from the bindings alone, by name; heldDirection understands just these four actions.
    boundDirections_.clear();
    for (const KeyBinding& k : bound)
        if (k.action == "Left" || k.action == "Right" || k.action == "Up" || k.action == "Down")
            boundDirections_.push_back(direction(k.action.c_str(), k.key, k.altKey, k.pad));
}

void DesktopControls::Start() { ApplyBindings(); }

bool DesktopControls::onScreen(const engine::RectTransform* element, Vector2& centre, float& scale) const {
    auto* ui = world().GetSubsystem<engine::UiSubsystem>();
    if (!ui || !element) return false;
    if (!ui->ElementCentre(element->gameObject(), centre) || !ui->ElementScale(element->gameObject(), scale)) return false;
    // Covered (by the fade image, another screen): a finger put down now would land on the cover.
    engine::GameObject* hit = ui->Raycast(centre);
    // Hitting nothing counts as not touchable, because a finger put down there would reach no
    // control.
    if (!hit) return false;
    if (hit->transform().IsChildOf(*element)) return true;
    const engine::RectTransform* zone = joystickZone.get();
    // A hit on the zone counts for the joystick only; a button lying under the zone is treated as
    // covered.
    return element == joystick.get() && zone && hit->transform().IsChildOf(*zone);
}

// Adds up the held directions, so Left and Right together cancel and Up with Right gives (1, 1).
// Several keys of one binding held together count once.
Vector2 DesktopControls::heldDirection() const {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return {};
    Vector2 d;
    for (const DesktopKey& b : boundDirections_) {
        if (!isDown(*input, b.key) && !isDown(*input, b.altKey) && !isDown(*input, b.padButton)) continue;
        if (b.action == "Left") d.x -= 1;
        if (b.action == "Right") d.x += 1;
        if (b.action == "Up") d.y += 1;
        if (b.action == "Down") d.y -= 1;
    }
    // The stick is read only when the keys give no direction, which includes opposite keys
    // cancelling out.
    if (d == Vector2{}) {
        Vector2 axes{input->GetAxis("Joypad Left-Right"), input->GetAxis("Joypad Up-Down")};
        // The dead zone applies to the length, not to each axis: with 0.3, (0.2, 0.2) has length
        // 0.28 and is ignored, while (0.25, 0.25) has 0.35 and passes unchanged.
        if (axes.magnitude() >= stickDeadZone) d = axes;
    }
    return d;
}

// Needs the input service to exist; Update returns early without it.
void DesktopControls::press(int id, Finger& f, Vector2 at) {
    world().GetSubsystem<engine::Input>()->QueuePointer(id, TouchPhase::Began, at);
    f = {true, at};
}

void DesktopControls::move(int id, Finger& f, Vector2 to) {
    // A finger that has not moved queues nothing.
    if (to == f.position) return;
    world().GetSubsystem<engine::Input>()->QueuePointer(id, TouchPhase::Moved, to);
    f.position = to;
}

// Does nothing for a finger that isn't down, so callers may lift without checking. The service is
// looked up with a test here because OnDisable also calls this, without Update's check.
void DesktopControls::lift(int id, Finger& f) {
    if (!f.down) return;
    if (auto* input = world().GetSubsystem<engine::Input>()) input->QueuePointer(id, TouchPhase::Ended, f.position);
    f.down = false;
}

void DesktopControls::Update() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    // The count is compared as well, so that the bound copies follow when entries are added to or
    // removed from `buttons`.
    if (boundVersion_ != KeyBindings::version || boundButtons_.size() != buttons.size()) ApplyBindings();
    fingers_.resize(boundButtons_.size());
    for (size_t i = 0; i < boundButtons_.size(); ++i) {
        const DesktopKey& b = boundButtons_[i];
        Finger& f = fingers_[i];
        const int id = kButtonFinger + static_cast<int>(i);
        Vector2 centre;
        float scale = 1;
        bool held = isDown(*input, b.key) || isDown(*input, b.altKey) || isDown(*input, b.padButton);
        // Clearing `held` also lifts a finger already down on a menu element when the menu's focus
        // takes over mid-press.
        if (menuKeysTaken && actionOf(b).empty()) held = false;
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
    // The direction is tested first, so a resting stick costs no raycast; `centre` and `scale` are
    // used below only when onScreen has filled them.
    bool shown = dir != Vector2{} && onScreen(joystick.get(), centre, scale);
    if (dir == Vector2{} || !shown) {
        lift(kStickFinger, stick_);
    } else if (!stick_.down) {
        press(kStickFinger, stick_, centre);
    } else {
        // Longer directions are cut to length 1 and shorter ones kept, so a half-tilted stick
        // moves the finger halfway. Keys giving (1, 1) become about (0.71, 0.71); with a reach of
        // 70 and a scale of 2 the finger then ends about 99 pixels out on each axis.
        Vector2 unit = dir.magnitude() > 1 ? dir.normalized() : dir;
        Vector2 target = centre + unit * (joystickReach * scale);
        // One frame after arriving, the finger creeps a pixel further out along the same line, as
        // a thumb never rests still: the stick repeats the direction once more.
        Vector2 nudged = target + unit.normalized() * scale;
        // Three states: anywhere else the finger goes to the target, on the target it goes to the
        // nudged point, and there it stays with no more events. A new direction changes both
        // points, so the sequence starts again.
        if (stick_.position != nudged) move(kStickFinger, stick_, stick_.position == target ? nudged : target);
    }
}

// Without this the touch controls would go on seeing held fingers, since Update no longer runs to
// lift them.
void DesktopControls::OnDisable() {
    lift(kStickFinger, stick_);
    for (size_t i = 0; i < fingers_.size(); ++i) lift(kButtonFinger + static_cast<int>(i), fingers_[i]);
}

}  // namespace game
