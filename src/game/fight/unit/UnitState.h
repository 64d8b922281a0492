#pragma once
// The state a fighting unit is in at each moment, and the player's holder of it. Components of
// the same unit read and write `currentState` directly; nothing is notified of a change.
// Enemies keep their own state field instead of a UnitState component.

#include "platform/core/World.h"

namespace game {

// The numbers are fixed: data files and other components compare them.
enum class UNITSTATE {
    IDLE = 0,
    WALK = 1,
    RUN = 2,
    JUMPING = 3,
    LAND = 4,
    JUMPKICK = 5,
    PUNCH = 6,
    KICK = 7,
    ATTACK = 8,
    DEFEND = 9,
    HIT = 10,
    DEATH = 11,
    THROW = 12,
    PICKUPITEM = 13,
    KNOCKDOWN = 14,
    KNOCKDOWNGROUNDED = 15,
    GROUNDPUNCH = 16,
    GROUNDKICK = 17,
    GROUNDHIT = 18,
    STANDUP = 19,
    USEWEAPON = 20,
    GRABBED = 21,  // an enemy held by the player
    GRAB = 22,     // the player holding an enemy
    DODGE = 23,    // the player's roll
    SPECIAL = 24,  // the player's all-round blow
};

class UnitState : public engine::Component {
    FB_COMPONENT(UnitState, engine::Component)
public:
    UNITSTATE currentState = UNITSTATE::IDLE;

    void SetState(UNITSTATE state) { currentState = state; }
    // The by-name form (data files, animation events): the state's number.
    void SetStateNumber(int state) { currentState = static_cast<UNITSTATE>(state); }

    static void describe(engine::TypeBuilder<UnitState>& t);
};

}  // namespace game

FB_ENUM_NAMES(game::UNITSTATE, {"IDLE", 0}, {"WALK", 1}, {"RUN", 2}, {"JUMPING", 3}, {"LAND", 4}, {"JUMPKICK", 5},
              {"PUNCH", 6}, {"KICK", 7}, {"ATTACK", 8}, {"DEFEND", 9}, {"HIT", 10}, {"DEATH", 11}, {"THROW", 12},
              {"PICKUPITEM", 13}, {"KNOCKDOWN", 14}, {"KNOCKDOWNGROUNDED", 15}, {"GROUNDPUNCH", 16},
              {"GROUNDKICK", 17}, {"GROUNDHIT", 18}, {"STANDUP", 19}, {"USEWEAPON", 20}, {"GRABBED", 21}, {"GRAB", 22},
              {"DODGE", 23}, {"SPECIAL", 24})
