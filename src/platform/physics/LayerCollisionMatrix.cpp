/*
 * Stores one 32-bit row per layer, in which bit b of row a says whether the pair collides. Set
 * writes both halves of a pair, so Get and Mask need to read one row only.
 */
#include "platform/physics/LayerCollisionMatrix.h"

namespace engine {
namespace {
// Guards the array index and the shifts, as shifting a 32-bit value by 32 or more is undefined.
bool inRange(int layer) { return layer >= 0 && layer < LayerCollisionMatrix::kLayers; }
}  // namespace

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (!inRange(a) || !inRange(b)) return;
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        rows_[static_cast<size_t>(a)] |= bitB;
        rows_[static_cast<size_t>(b)] |= bitA;
    } else {
        // Set(2, 5, false) clears bit 5 of row 2 and bit 2 of row 5.
        rows_[static_cast<size_t>(a)] &= ~bitB;
        rows_[static_cast<size_t>(b)] &= ~bitA;
    }
}

bool LayerCollisionMatrix::Get(int a, int b) const {
    if (!inRange(a) || !inRange(b)) return false;
    return (rows_[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t LayerCollisionMatrix::Mask(int layer) const {
    return inRange(layer) ? rows_[static_cast<size_t>(layer)] : 0u;
}

}  // namespace engine
