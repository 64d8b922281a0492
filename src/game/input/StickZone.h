#pragma once
// The floating stick's zone: a touch anywhere in it brings the stick (TouchLayout's UIJoystick
// control) to the thumb, centred under it, and the stick then works as if touched at its
// centre; when the thumb lifts, the stick goes back to its place. The zone lies below the
// buttons, so they still take their own touches. Active only while the floating stick is on.

#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"

namespace game {

class TouchLayout;
class UIJoystick;

class StickZone : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
    FB_COMPONENT(StickZone, engine::Component)
public:
    engine::Ref<UIJoystick> joystick;
    engine::Ref<TouchLayout> layout;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<StickZone>& t);

private:
    bool held_ = false;
};

}  // namespace game
