#pragma once
// An on-screen action button: a touch raises (actionDown, PRESS) and lifting it raises
// (actionUp, RELEASE) through the scene's input manager. An empty name raises nothing for its
// half. Without an input manager in the scene nothing is raised; the button looks one up every
// frame until it has one. A button hidden (or ended with its scene) while a finger holds it
// raises its release then, so nothing stays held behind another screen.

#include <string>

#include "game/input/InputManager.h"
#include "platform/core/World.h"
#include "platform/ui/PointerEvents.h"

namespace game {

class UIButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    FB_COMPONENT(UIButton, engine::Component)
public:
    std::string actionDown;
    std::string actionUp;
    engine::Ref<InputManager> inputmanager;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

    static void describe(engine::TypeBuilder<UIButton>& t);

private:
    void release();
    bool held_ = false;
};

}  // namespace game
