/*
 * Registers the portrait record and describes its shape and colour under their field names.
 */
#include "game/fight/unit/PortraitSprite.h"

namespace game {

FB_REGISTER_RECORD(PortraitSprite)

void PortraitSprite::describe(engine::TypeBuilder<PortraitSprite>& t) {
    t.field("shape", &PortraitSprite::shape).field("color", &PortraitSprite::color);
}

}  // namespace game
