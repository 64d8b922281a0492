#include "game/level/LevelInit2.h"

namespace game {

FB_REGISTER_COMPONENT(LevelInit2)

}  // namespace game
