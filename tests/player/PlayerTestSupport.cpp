/*
 * Registers both probe component types in a single translation unit, outside the header.
 */
#include "PlayerTestSupport.h"

namespace game::testing {

FB_REGISTER_COMPONENT(VelocityProbe)
FB_REGISTER_COMPONENT(DeathProbe)

}  // namespace game::testing
