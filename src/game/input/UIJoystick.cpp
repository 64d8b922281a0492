/*
 * Turns a finger's position into a steering direction for the input manager. Press and drag go
 * through follow(), which moves and clamps the knob and sends its direction; lifting the finger
 * only sets returnToStartPos, and Update() then does the spring-back and sends the zeros. The
 * knob's anchored position is the one record of the offset, so without a handle the stick reads as
 * centred.
 */
#include "game/input/UIJoystick.h"

#include "game/base/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassWide.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransformUtility.h"

namespace game {

FB_REGISTER_COMPONENT(UIJoystick)

FB_CLASS_WIDE(UIJoystick::playAudio, bool)

namespace {
// Offsets this short count as the centre (the squared length below which two vectors are equal).
constexpr float kZeroSqr = 1e-10f;
}  // namespace

void UIJoystick::describe(engine::TypeBuilder<UIJoystick>& t) {
    t.field("handle", &UIJoystick::handle)
        .field("radius", &UIJoystick::radius)
        .field("autoReturnSpeed", &UIJoystick::autoReturnSpeed)
        .field("returnToStartPos", &UIJoystick::returnToStartPos)
        .field("parentRect", &UIJoystick::parentRect)
        .field("inputmanager", &UIJoystick::inputmanager)
        .field("Shot", &UIJoystick::Shot);
}

engine::Vector2 UIJoystick::offset() const {
    engine::RectTransform* knob = handle.get();
    return knob ? knob->anchoredPosition() : engine::Vector2{};
}

engine::Vector2 UIJoystick::Coordinates() const {
    engine::Vector2 o = offset();
    // With radius 40, an offset of (20, 0) gives (0.5, 0) and one of (0, 60) gives (0, 1). A
    // radius of 0 takes the second branch, so nothing is divided by zero.
    return o.magnitude() < radius ? o / radius : o.normalized();
}

void UIJoystick::OnEnable() {
    // Starts a return, so a knob left off centre when the stick was hidden moves back once it is
    // shown again.
    returnToStartPos = true;
    if (engine::RectTransform* knob = handle.get()) knob->SetParent(&transform(), true);
    parentRect = dynamic_cast<engine::RectTransform*>(&transform());
}

engine::Vector2 UIJoystick::GetJoystickOffset(const engine::PointerEventData& eventData) {
    engine::RectTransform* knob = handle.get();
    if (!knob) return {};
    engine::Vector3 point;
    if (engine::RectTransform* plane = parentRect.get())
        if (engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*plane, eventData.position, point))
            knob->SetPosition(point);
    // Read back after the world-space move, which is what turns the touch point into an offset
    // from the centre. With radius 40, an offset of (60, 80) has length 100 and is cut to (24,
    // 32).
    engine::Vector2 o = knob->anchoredPosition();
    if (o.magnitude() > radius) {
        o = o.normalized() * radius;
        knob->SetAnchoredPosition(o);
    }
    return o;
}

void UIJoystick::follow(const engine::PointerEventData& e) {
    engine::Vector2 o = GetJoystickOffset(e);
    if (engine::RectTransform* knob = handle.get()) knob->SetAnchoredPosition(o);
    // Only the direction goes out: (24, 32) and (12, 16) both send (0.6, 0.8).
    if (InputManager* m = inputmanager.get()) m->OnTouchScreenJoystickEvent(o.normalized());
}

void UIJoystick::OnPointerDown(engine::PointerEventData& e) {
    held_ = true;
    returnToStartPos = false;
    follow(e);
}

void UIJoystick::OnDrag(engine::PointerEventData& e) {
    // A finger that stayed down while the stick was hidden does not steer again until it is
    // put down anew.
    if (held_) follow(e);
}

void UIJoystick::OnPointerUp(engine::PointerEventData&) {
    held_ = false;
    returnToStartPos = true;
}

void UIJoystick::OnDisable() {
    if (!held_) return;
    held_ = false;
    if (InputManager* m = inputmanager.get()) m->OnTouchScreenJoystickEvent({0, 0});
}

void UIJoystick::Start() { playAudio = false; }

bool UIJoystick::knobAway() const { return offset().sqrMagnitude() >= kZeroSqr; }

// Leaves held_ alone, so the next drag of a finger still down puts the knob back under it.
void UIJoystick::letGo() {
    springBack();
    stopSteering();
}

void UIJoystick::stopSteering() {
    if (InputManager* m = inputmanager.get()) m->OnTouchScreenJoystickEvent({0, 0});
}

void UIJoystick::springBack() {
    engine::RectTransform* knob = handle.get();
    if (!knob) return;
    // Never past the centre: a rate above 1 / frame time would otherwise throw the knob further
    // out every frame.
    float keep = engine::Mathf::Max(0.0f, 1.0f - autoReturnSpeed * time().deltaTime);
    // At a rate of 10 and a frame of 0.02 s, keep is 0.8 and an offset of 40 becomes 32. At the
    // default 800 it is 0 and the knob is centred in one step.
    engine::Vector2 o = offset() * keep;
    knob->SetAnchoredPosition(o.sqrMagnitude() < kZeroSqr ? engine::Vector2{} : o);
}

void UIJoystick::Update() {
    if (!inputmanager) inputmanager = FindObjectOfType<InputManager>();
    if (returnToStartPos) {
        engine::RectTransform* knob = handle.get();
        engine::Vector2 o = offset();
        if (knob && o.sqrMagnitude() >= kZeroSqr) {
            springBack();
            if (InputManager* m = inputmanager.get()) m->OnTouchScreenJoystickEvent({0, 0});
        } else {
            if (knob && o != engine::Vector2{}) knob->SetAnchoredPosition({});
            returnToStartPos = false;
        }
    }
}

}  // namespace game
