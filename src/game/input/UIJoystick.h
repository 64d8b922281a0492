#pragma once
// The on-screen thumb stick. A touch on the stick places the knob under the finger, clamped to
// `radius` from the centre, and sends the knob's direction to the input manager; when the
// finger lifts, the knob springs back to the centre and the stick sends (0, 0) every frame until
// it is there. The knob's anchored position (anchors and pivot at the stick's centre) is the
// stick's offset.
//
// Spring-back removes autoReturnSpeed x frame time of the offset each frame, so the rate must
// stay below 1 / frame time for a smooth return; the templates hold such a value. A larger rate
// (the constructed default is one) brings the knob straight to the centre rather than past it.
//
// A stick hidden (or ended with its scene) while a finger holds it sends (0, 0) then, so the
// body it steers stops.
//
// The red-light rule (game/redlight/RedLightStick.h) asks the stick whether its knob is away
// from the centre and lets it go; the stick keeps the shot sound it plays and the flag it sets.

#include "game/input/InputManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace game {

class UIJoystick : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
    FB_COMPONENT(UIJoystick, engine::Component)
public:
    engine::Ref<engine::RectTransform> handle;
    float radius = 40.0f;
    float autoReturnSpeed = 800.0f;
    bool returnToStartPos = false;
    engine::Ref<engine::RectTransform> parentRect;
    engine::Ref<InputManager> inputmanager;
    engine::ClipPtr Shot;  // sound of the red-light check

    // Set when the red-light rule has eliminated the player through a stick; the clock reads it.
    static bool playAudio;

    // The offset over `radius` while shorter than it, else the offset's direction.
    engine::Vector2 Coordinates() const;
    // Moves the knob under the touch (when the touch can be placed on the stick's plane) and
    // returns its offset, clamped to `radius`.
    engine::Vector2 GetJoystickOffset(const engine::PointerEventData& eventData);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    // Whether the knob is away from the centre (held, or still springing back).
    bool knobAway() const;
    // Springs the knob one step back and stops what it steers.
    void letGo();
    // Tells the input manager the stick is centred, wherever the knob is.
    void stopSteering();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    static void describe(engine::TypeBuilder<UIJoystick>& t);

private:
    engine::Vector2 offset() const;
    void follow(const engine::PointerEventData& e);
    void springBack();

    bool held_ = false;  // a finger is down on the stick
};

}  // namespace game
