#pragma once
// Which pairs of the 32 layers collide, touch triggers and see each other at all. Symmetric by
// construction: setting (a, b) sets (b, a). Every pair collides until told otherwise.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int kLayers = 32;

    LayerCollisionMatrix() { rows_.fill(~0u); }

    // Out-of-range layers are ignored (set) or never collide (get).
    void Set(int a, int b, bool collide);
    bool Get(int a, int b) const;
    // The layers that `layer` collides with, one bit per layer.
    uint32_t Mask(int layer) const;

    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    std::array<uint32_t, kLayers> rows_;
};

}  // namespace engine
