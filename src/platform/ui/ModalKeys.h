#pragma once
// Keys for a panel that waits for an answer (the consent panel, the pause panel, a purchase to
// confirm, a result screen): Return, Space or a controller's A press its `confirm` button,
// Escape or a controller's B its `cancel` button, exactly as a tap on the button would (not when
// it is not interactable or not on screen). Only the topmost such panel answers (the highest
// canvas sort order; among equals the one shown last), none while an ad covers the game, and
// one press answers once: the panel that comes up under it does not take the same press.
//
//   {"type": "ModalKeys", "confirm": {"ref": "accept"}, "cancel": {"ref": "refuse"}}

#include "platform/core/World.h"

namespace engine {

class Button;

class ModalKeys : public Component {
    FB_COMPONENT(ModalKeys, Component)
public:
    Ref<Button> confirm;
    Ref<Button> cancel;

    static void describe(TypeBuilder<ModalKeys>& t);

    // The press of this frame has been answered (by a panel, or by the ad's close): no panel
    // takes it again.
    static void ConsumeFrame(const World& world);
    static bool FrameConsumed(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool topmost() const;
    int sortOrder() const;
    long long shownAt_ = 0;
};

}  // namespace engine
