/*
 * Registers the hit-recording player component once, outside the header that tests include.
 */
#include "EnemyTestSupport.h"

namespace game::testing {

FB_REGISTER_COMPONENT(PlayerStandIn)

}  // namespace game::testing
