#pragma once
// The vocabulary of enemy decisions: how far the target is (its range class) and what the enemy
// does about it outside attack range (its tactic). The numbers are fixed: scene files name them.

#include "platform/data/Reflect.h"

namespace game {

enum class ENEMYTACTIC {
    ENGAGE = 0,              // walk up to attack range
    KEEPCLOSEDISTANCE = 1,   // hold closeRangeDistance
    KEEPMEDIUMDISTANCE = 2,  // hold midRangeDistance
    KEEPFARDISTANCE = 3,     // hold farRangeDistance
    STANDSTILL = 4,          // stand idle
};

enum class RANGE {
    ATTACKRANGE = 0,
    CLOSERANGE = 1,
    MIDRANGE = 2,
    FARRANGE = 3,
};

}  // namespace game

FB_ENUM_NAMES(game::ENEMYTACTIC, {"ENGAGE", 0}, {"KEEPCLOSEDISTANCE", 1}, {"KEEPMEDIUMDISTANCE", 2},
              {"KEEPFARDISTANCE", 3}, {"STANDSTILL", 4})
FB_ENUM_NAMES(game::RANGE, {"ATTACKRANGE", 0}, {"CLOSERANGE", 1}, {"MIDRANGE", 2}, {"FARRANGE", 3})
