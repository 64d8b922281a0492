#pragma once
// The one seeded random generator of the game. Integer ranges exclude the maximum; float ranges
// include both ends. Headless runs seed it from --seed so that runs repeat exactly.

#include <cstdint>

namespace engine {

namespace Random {
void InitState(uint32_t seed);
// [min, max) ; returns min when max <= min.
int Range(int min, int max);
// [min, max] ; both ends can be returned.
float Range(float min, float max);
// [0, 1]
float value();
}  // namespace Random

}  // namespace engine
