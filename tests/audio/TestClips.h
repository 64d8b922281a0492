#pragma once
// Small clips made in code for the audio tests.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::test {

// A mono 16-bit clip of `seconds` of silence at 1000 Hz (whole frames, so lengths are exact).
inline ClipPtr SilentClip(std::string name, float seconds, int rate = 1000) {
    return AudioClip::FromInt16(std::move(name), 1, rate,
                                std::vector<int16_t>(static_cast<size_t>(seconds * rate + 0.5f), 0));
}

}  // namespace engine::test
