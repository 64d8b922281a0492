#pragma once
// The 32 named layers and the masks built from them. The table is fixed for the whole game so
// that scene files, physics and queries agree on the numbers.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
constexpr int Count = 32;
// -1 when no layer bears the name.
int NameToLayer(std::string_view name);
// "" for an unnamed layer.
const std::string& LayerToName(int layer);
}  // namespace Layers

struct LayerMask {
    unsigned value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(unsigned v) : value(v) {}
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Unknown names contribute nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
