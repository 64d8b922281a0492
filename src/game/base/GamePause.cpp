/*
 * Provides the storage for the shared pause flag, declared class-wide.
 */
#include "game/base/GamePause.h"

#include "platform/core/ClassWide.h"

namespace game {

FB_CLASS_WIDE(GamePause::paused, bool)

}  // namespace game
