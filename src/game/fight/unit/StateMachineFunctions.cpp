/*
 * Sends "Ready" to the object that holds the animator when a state is left, but only for
 * behaviours whose flag is set; otherwise leaving is silent.
 */
#include "game/fight/unit/StateMachineFunctions.h"

#include "platform/anim/Animator.h"

namespace game {

FB_REGISTER_STATE_BEHAVIOUR(StateMachineFunctions)

void StateMachineFunctions::describe(engine::TypeBuilder<StateMachineFunctions>& t) {
    t.field("NotifyAnimatorOnFinish", &StateMachineFunctions::NotifyAnimatorOnFinish);
}

void StateMachineFunctions::OnStateExit(engine::Animator& animator, const engine::AnimatorState&) {
    if (NotifyAnimatorOnFinish) animator.gameObject().SendMessage("Ready");
}

}  // namespace game
