#pragma once
// Input state for the frame: keys, touches (the mouse acts as one finger), game-controller axes.
// Backends (SDL in the window, automation scripts headless) queue raw events at any time; the
// Input subsystem applies them at the start of the next frame, so every component of a frame
// sees the same state. Positions are screen pixels with the origin at the bottom left.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Subsystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Rumble.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input : public Subsystem {
public:
    explicit Input(World& world);

    // ---- read by game code ----
    bool GetKey(KeyCode k) const { return held_[idx(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[idx(k)]; }
    bool GetKeyUp(KeyCode k) const { return up_[idx(k)]; }
    bool anyKey() const;
    // Whether a keyboard key has gone down since the program started: the player has a keyboard.
    bool keyboardUsed() const { return keyboardUsed_; }
    // True when some key or controller button went down this frame.
    bool anyKeyDown() const;

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The i-th touch of this frame (in finger order); a default Touch when out of range.
    Touch GetTouch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // True while at least one finger (or the mouse button) is down.
    bool primaryPointerHeld() const { return !touches_.empty() && touches_.front().phase != TouchPhase::Ended &&
                                             touches_.front().phase != TouchPhase::Canceled; }
    Vector2 primaryPointerPosition() const { return touches_.empty() ? lastPointer_ : touches_.front().position; }
    // Whether some finger went down this frame, a tap that also ended in it included (its touch
    // then reads Ended).
    bool anyTouchBegan() const { return touchBegan_; }

    // Controller axes by name ("Joypad Left-Right", "Joypad Up-Down"), -1..1; 0 for unknown names.
    float GetAxis(std::string_view name) const;

    // Asks the controllers to rumble: values are clamped to 0..1 and at most 2 seconds; a request
    // of no strength or no length is dropped. False when nothing was asked of a backend.
    bool Rumble(float lowFrequency, float highFrequency, float seconds);
    // The window installs its controllers' backend; null gives the recorder back. The backend
    // must outlive its use here.
    void SetRumbleBackend(RumbleBackend* backend) { rumble_ = backend ? backend : &recordedRumble_; }
    // What headless runs and tests were asked to feel.
    const RecordingRumble& recordedRumble() const { return recordedRumble_; }

    // ---- fed by backends ----
    void QueueKey(KeyCode k, bool down);
    void QueuePointer(int fingerId, TouchPhase phase, Vector2 position);
    void QueueAxis(std::string_view name, float value);
    // Releases every key and finger (focus lost).
    void ReleaseAll();

    void BeginFrame(World&) override;

private:
    static size_t idx(KeyCode k) { return static_cast<size_t>(k); }
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct PointerEvent {
        int finger;
        TouchPhase phase;
        Vector2 position;
    };
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::vector<KeyEvent> keyQueue_;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<Touch> touches_;
    Vector2 lastPointer_;
    bool touchBegan_ = false;
    bool keyboardUsed_ = false;
    float axisX_ = 0, axisY_ = 0;
    RecordingRumble recordedRumble_;
    RumbleBackend* rumble_ = &recordedRumble_;
};

}  // namespace engine
