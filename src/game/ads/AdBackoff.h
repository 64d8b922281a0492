#pragma once
// The wait before the next interstitial load after `failures` failed loads in a row:
// 2^min(6, failures) seconds - 2, 4, 8, 16, 32, 64, 64, ...

#include <algorithm>

namespace game {

inline float AdRetryDelay(int failures) {
    return static_cast<float>(1 << std::clamp(failures, 0, 6));
}

}  // namespace game
