#pragma once
// The 32 named layers and the masks built from them. Layers 0 to 5 are the engine's; the game
// names its own from its project settings (ProjectSettings.h) once at start, so that scene
// files, physics and queries agree on the numbers.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace Layers {
constexpr int Count = 32;
constexpr int kFirstGameLayer = 6;
// Names the game's layers (6 to 31; others are ignored); the previous game names go.
void SetGameLayers(const std::vector<std::pair<int, std::string>>& names);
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
