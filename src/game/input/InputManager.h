#pragma once
// The one source of player input for the fighting components. Raw input becomes two class-wide
// events, a direction (a 2-D vector and a double-tap flag) and an action (a name and a button
// state), plus the class-wide flag `defendKeyDown`.
//
// The game runs on touch input: the start step selects TOUCHSCREEN, after which the on-screen
// joystick and buttons call the two touch entries and nothing is read per frame. The keyboard
// and joypad readings are the behaviour of those input types when a manager is switched to them.
//
// The events belong to the class: they outlive every manager and every scene, so listeners
// subscribe when enabled and unsubscribe when disabled. The flag is cleared when the manager
// ends with its scene: a restarted player does not start out defending. Handlers run in subscription
// order over a snapshot: a change made during a raise takes effect at the next raise.

#include <functional>
#include <string>
#include <vector>

#include "game/input/InputControl.h"
#include "game/input/InputTypes.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace game {

using DirectionInputEventHandler = std::function<void(engine::Vector2 dir, bool doubleTapActive)>;
using InputEventHandler = std::function<void(const std::string& action, BUTTONSTATE buttonState)>;

class InputManager : public engine::Component {
    FB_COMPONENT(InputManager, engine::Component)
public:
    INPUTTYPE inputType = INPUTTYPE::KEYBOARD;
    std::vector<InputControl> keyBoardControls;
    std::vector<InputControl> joypadControls;
    float doubleTapSpeed = 0.3f;
    float lastInputTime = 0;
    std::string lastInputAction;

    static engine::Event<engine::Vector2, bool> onDirectionInputEvent;
    static engine::Event<const std::string&, BUTTONSTATE> onInputEvent;
    static bool defendKeyDown;

    // Raises the direction event when it has listeners.
    static void DirectionEvent(engine::Vector2 dir, bool doubleTapActive);
    // Entry of the on-screen buttons: raises the action event as given; a "Defend" event sets
    // defendKeyDown to whether it is a PRESS.
    void OnTouchScreenInputEvent(const std::string& action, BUTTONSTATE buttonState);
    // Entry of the on-screen joystick: the direction normalised ((0, 0) for length <= 0.00001),
    // never a double tap.
    void OnTouchScreenJoystickEvent(engine::Vector2 joystickDir);
    // A press of `action` less than doubleTapSpeed after a press of the same action, with no
    // other press in between. Remembers this press whatever the answer.
    bool DetectDoubleTap(const std::string& action);

    void Start() override;
    void Update() override;
    // The scene ends: nothing stays held into the next one.
    void OnDestroy() override;

    static void describe(engine::TypeBuilder<InputManager>& t);

private:
    void readKeyboard();
    void readJoypad();
    static void raiseAction(const std::string& action, BUTTONSTATE state) { onInputEvent.Raise(action, state); }
};

}  // namespace game
