#pragma once
// What the window reports each time it is pumped, in the order it happened: pointers (fingers
// and the mouse as one more finger), keys and game-controller buttons, controller axes, and
// window state. The windowed runner forwards these to the Input service.
//
// Pointer positions are drawable pixels with the origin at the bottom-left, Y up (the engine's
// screen space). Finger ids are small numbers, reused once a finger lifts; the mouse takes a
// finger id like any touch, so a mouse press and a touch are never told apart downstream.

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,  // the pointer was taken away (focus lost) without a release
    KeyDown,        // keyboard keys and controller buttons (KeyCode::Joystick*)
    KeyUp,
    Axis,           // a controller axis moved: axis name and value -1..1
    FocusGained,
    FocusLost,
    Resized,        // new drawable size in width/height
    Quit,           // the user closed the window or the system asked the app to end
};

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    int finger = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string_view axis;  // static names: "Joypad Left-Right", "Joypad Up-Down"
    float value = 0;
    int width = 0, height = 0;
};

class InputEventQueue {
public:
    void Push(const InputEvent& e) { events_.push_back(e); }
    const std::vector<InputEvent>& events() const { return events_; }
    bool empty() const { return events_.empty(); }
    void Clear() { events_.clear(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
