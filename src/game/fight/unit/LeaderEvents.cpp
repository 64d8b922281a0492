/*
 * Defines the class-wide events that carry a leader's entrance and change of pattern.
 */
#include "game/fight/unit/LeaderEvents.h"

#include "platform/core/ClassWide.h"

namespace game {

FB_CLASS_WIDE(LeaderEvents::onEntrance, engine::Event<engine::GameObject*, float>)
FB_CLASS_WIDE(LeaderEvents::onPhaseChange, engine::Event<engine::GameObject*>)

}  // namespace game
