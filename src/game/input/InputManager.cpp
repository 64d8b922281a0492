/*
 * Passes keyboard, joypad and touch input on as class-wide action and direction events, and keeps
 * the shared defendKeyDown flag in step with the Defend action. Update polls the device that
 * inputType names; touch input arrives through the two OnTouchScreen methods instead, whatever the
 * type. Of these paths only the keyboard one looks for double taps.
 */
#include "game/input/InputManager.h"

#include "platform/core/ClassWide.h"
#include "platform/input/Input.h"

namespace game {

FB_REGISTER_COMPONENT(InputManager)

FB_CLASS_WIDE(InputManager::onDirectionInputEvent, engine::Event<engine::Vector2, bool>)
FB_CLASS_WIDE(InputManager::onInputEvent, engine::Event<const std::string&, BUTTONSTATE>)
FB_CLASS_WIDE(InputManager::defendKeyDown, bool)

namespace {
constexpr float kMinJoystickLength = 0.00001f;

// Keeps the direction and drops the strength: (0.3, 0.4) becomes (0.6, 0.8). Lengths at or below
// the threshold give zero, which avoids dividing by zero.
engine::Vector2 normalisedOrZero(engine::Vector2 v) {
    float m = v.magnitude();
    return m > kMinJoystickLength ? engine::Vector2{v.x / m, v.y / m} : engine::Vector2{};
}
}  // namespace

void InputManager::describe(engine::TypeBuilder<InputManager>& t) {
    t.field("inputType", &InputManager::inputType)
        .field("keyBoardControls", &InputManager::keyBoardControls)
        .field("joypadControls", &InputManager::joypadControls)
        .field("doubleTapSpeed", &InputManager::doubleTapSpeed)
        .field("lastInputTime", &InputManager::lastInputTime)
        .field("lastInputAction", &InputManager::lastInputAction);
}

void InputManager::DirectionEvent(engine::Vector2 dir, bool doubleTapActive) {
    if (!onDirectionInputEvent.empty()) onDirectionInputEvent.Raise(dir, doubleTapActive);
}

void InputManager::OnTouchScreenInputEvent(const std::string& action, BUTTONSTATE buttonState) {
    raiseAction(action, buttonState);
    // Set after the action is raised, so a listener reading the flag during that call still sees
    // the earlier value. Any state but PRESS clears it.
    if (action == "Defend") defendKeyDown = buttonState == BUTTONSTATE::PRESS;
}

void InputManager::OnTouchScreenJoystickEvent(engine::Vector2 joystickDir) {
    DirectionEvent(normalisedOrZero(joystickDir), false);
}

// Each call replaces the remembered action and time, even after a hit. With a doubleTapSpeed of
// 0.3, presses of one action at 1.0, 1.2 and 1.4 give false, true, true; another action in between
// breaks the pair.
bool InputManager::DetectDoubleTap(const std::string& action) {
    const float now = time().time;
    bool result = now - lastInputTime < doubleTapSpeed && lastInputAction == action;
    lastInputAction = action;
    lastInputTime = now;
    return result;
}

// Overrides the described inputType, so Update polls nothing until the type is set again.
void InputManager::Start() { inputType = INPUTTYPE::TOUCHSCREEN; }

// The flag is class-wide and would otherwise outlive this component as a held defence.
void InputManager::OnDestroy() { defendKeyDown = false; }

void InputManager::Update() {
    if (inputType == INPUTTYPE::KEYBOARD)
        readKeyboard();
    else if (inputType == INPUTTYPE::JOYPAD)
        readJoypad();
}

void InputManager::readKeyboard() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input) return;
    float x = 0, y = 0;
    bool doubleTap = false;
    // Copies: a listener may change the bindings while it is being called.
    const std::vector<InputControl> controls = keyBoardControls;
    for (const InputControl& c : controls) {
        // Tested for every binding because a listener may unsubscribe during the loop. Leaving
        // here also skips the direction event.
        if (onInputEvent.empty()) return;
        if (input->GetKeyDown(c.key)) {
            // When several keys go down in one frame, the last of them in the list decides the
            // flag.
            doubleTap = DetectDoubleTap(c.Action);
            raiseAction(c.Action, BUTTONSTATE::PRESS);
        }
        if (input->GetKeyUp(c.key)) raiseAction(c.Action, BUTTONSTATE::RELEASE);
        if (input->GetKey(c.key)) {
            // Assigned, not added: with Left and Right both held, the one later in the list wins.
            if (c.Action == "Left") x = -1;
            if (c.Action == "Right") x = 1;
            if (c.Action == "Up") y = 1;
            if (c.Action == "Down") y = -1;
        }
        if (c.Action == "Defend") defendKeyDown = input->GetKey(c.key);
    }
    // Not normalised: diagonals have length sqrt(2).
    DirectionEvent({x, y}, doubleTap);
}

void InputManager::readJoypad() {
    auto* input = world().GetSubsystem<engine::Input>();
    if (!input || onInputEvent.empty()) return;
    const std::vector<InputControl> controls = joypadControls;
    for (const InputControl& c : controls) {
        // Only presses are raised for the joypad; letting go of Defend shows in defendKeyDown,
        // which is polled below.
        if (input->GetKeyDown(c.key)) raiseAction(c.Action, BUTTONSTATE::PRESS);
        if (c.Action == "Defend") defendKeyDown = input->GetKey(c.key);
    }
    engine::Vector2 axes{input->GetAxis("Joypad Left-Right"), input->GetAxis("Joypad Up-Down")};
    DirectionEvent(normalisedOrZero(axes), false);
}

}  // namespace game
