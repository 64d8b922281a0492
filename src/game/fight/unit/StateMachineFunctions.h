#pragma once
// A behaviour for animator states (named in the controller file) that can announce the end of
// its state: when the animator leaves such a state with NotifyAnimatorOnFinish set, the model
// object gets the message "Ready", which the unit's animator bridge forwards to its logic.
// Nothing needs to receive the message.

#include "platform/anim/StateBehaviour.h"

namespace game {

class StateMachineFunctions : public engine::StateBehaviour {
    FB_STATE_BEHAVIOUR(StateMachineFunctions)
public:
    bool NotifyAnimatorOnFinish = false;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorState& state) override;

    static void describe(engine::TypeBuilder<StateMachineFunctions>& t);
};

}  // namespace game
