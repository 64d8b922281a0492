/*
 * Turns raw key and pointer events into one steady input state per frame. The Queue methods and
 * ReleaseAll only append key and pointer events; BeginFrame replays them in arrival order into the
 * held, down, up and touch state that the getters read, then empties the queues. Axis values skip
 * the queues and are readable as soon as they are set.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

FB_REGISTER_SUBSYSTEM(Input, 0)

Input::Input(World&) {}

// Slot 0 is KeyCode::None, so the scan starts one past it.
bool Input::anyKey() const {
    return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin() + 1, down_.end(), [](bool b) { return b; });
}

Touch Input::GetTouch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<size_t>(i)];
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Joypad Left-Right" || name == "Horizontal") return axisX_;
    if (name == "Joypad Up-Down" || name == "Vertical") return axisY_;
    return 0;
}

bool Input::Rumble(float lowFrequency, float highFrequency, float seconds) {
    // Clamping comes first, so negative strengths count as zero: (1.5, -1, 5) is sent as 1, 0 and
    // 2 seconds, while (-1, 0, 1) is dropped.
    RumbleRequest r{Mathf::Clamp01(lowFrequency), Mathf::Clamp01(highFrequency), Mathf::Clamp(seconds, 0.0f, 2.0f)};
    if ((r.lowFrequency <= 0 && r.highFrequency <= 0) || r.seconds <= 0) return false;
    return rumble_->Rumble(r);
}

void Input::QueueKey(KeyCode k, bool down) {
    // BeginFrame indexes its arrays by key without a check, and Count would be one past their end.
    if (k == KeyCode::None || k == KeyCode::Count) return;
    keyQueue_.push_back({k, down});
}

void Input::QueuePointer(int fingerId, TouchPhase phase, Vector2 position) {
    pointerQueue_.push_back({fingerId, phase, position});
}

void Input::QueueAxis(std::string_view name, float value) {
    value = Mathf::Clamp(value, -1.0f, 1.0f);
    if (name == "Joypad Left-Right") axisX_ = value;
    if (name == "Joypad Up-Down") axisY_ = value;
}

void Input::ReleaseAll() {
    for (size_t i = 1; i < kKeys; ++i)
        if (held_[i]) keyQueue_.push_back({static_cast<KeyCode>(i), false});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            pointerQueue_.push_back({t.fingerId, TouchPhase::Canceled, t.position});
    axisX_ = axisY_ = 0;
}

void Input::BeginFrame(World&) {
    down_.fill(false);
    up_.fill(false);
    for (const KeyEvent& e : keyQueue_) {
        size_t i = idx(e.key);
        // Only a change from released to held counts, so key repeats don't fire again. A press and
        // release queued together set both down and up, leaving the key not held.
        if (e.down && !held_[i]) down_[i] = true;
        // Relies on the controller buttons coming last in KeyCode.
        if (e.down && e.key < KeyCode::JoystickA) keyboardUsed_ = true;
        if (!e.down && held_[i]) up_[i] = true;
        held_[i] = e.down;
    }
    keyQueue_.clear();

    // Fingers that ended last frame are gone; the rest start the frame stationary.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    touchBegan_ = false;
    for (const PointerEvent& e : pointerQueue_) {
        if (e.phase == TouchPhase::Began) touchBegan_ = true;
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        if (e.phase == TouchPhase::Began) {
            if (it == touches_.end()) {
                touches_.push_back({e.finger, e.position, {}, TouchPhase::Began});
            } else {
                // The finger lifted and landed again within one frame, so its entry is reused to
                // keep one per finger.
                it->position = e.position;
                it->phase = TouchPhase::Began;
            }
        } else if (it != touches_.end()) {
            // Sums the frame's moves: from x 10 to 15 to 18 gives 8.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A touch that began this frame keeps Began until the next frame, unless it ended.
            if (e.phase == TouchPhase::Moved) {
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            } else {
                it->phase = e.phase;
            }
        }
        // Also updated by fingers that aren't down, which lets the pointer position follow a
        // hovering mouse.
        lastPointer_ = e.position;
    }
    pointerQueue_.clear();
    // Puts the lowest finger id first, the one the primary pointer getters read.
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

}  // namespace engine
