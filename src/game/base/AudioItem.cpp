/*
 * Ties the fields of AudioItem to the names reflection knows them by, including lastTimePlayed,
 * which changes during play.
 */
#include "game/base/AudioItem.h"

namespace game {

FB_REGISTER_RECORD(AudioItem)

void AudioItem::describe(engine::TypeBuilder<AudioItem>& t) {
    t.field("name", &AudioItem::name)
        .field("volume", &AudioItem::volume)
        .field("MinTimeBetweenCall", &AudioItem::MinTimeBetweenCall)
        .field("loop", &AudioItem::loop)
        .field("clip", &AudioItem::clip)
        .field("lastTimePlayed", &AudioItem::lastTimePlayed);
}

}  // namespace game
