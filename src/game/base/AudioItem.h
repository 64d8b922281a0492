#pragma once
// One named sound of a scene's audio player: its alternative clips, volume, loop flag and the
// rate limit of its positioned plays.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/data/Reflect.h"

namespace game {

struct AudioItem {
    FB_RECORD(AudioItem)
    std::string name;  // matched exactly
    float volume = 1.0f;
    float MinTimeBetweenCall = 0;  // seconds of game time between two positioned plays
    bool loop = false;
    std::vector<engine::ClipPtr> clip;  // one is chosen at random per play
    float lastTimePlayed = 0;           // game time of the last positioned play

    static void describe(engine::TypeBuilder<AudioItem>& t);
};

}  // namespace game
