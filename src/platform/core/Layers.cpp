/*
 * Keeps one table of 32 layer names, built on first use with the engine's names filled in, and
 * answers name and number queries from it. Masks are built through the same lookup, so the game's
 * names must be set before GetMask can find them.
 */
#include "platform/core/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::Count>& table() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::SetGameLayers(const std::vector<std::pair<int, std::string>>& names) {
    auto& t = table();
    for (int i = kFirstGameLayer; i < Count; ++i) t[static_cast<size_t>(i)].clear();
    for (const auto& [layer, name] : names)
        if (layer >= kFirstGameLayer && layer < Count) t[static_cast<size_t>(layer)] = name;
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& t = table();
    // The lowest index wins when two layers share a name.
    for (int i = 0; i < Count; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return table()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned v = 0;
    for (std::string_view n : names) {
        int l = Layers::NameToLayer(n);
        // Water (4) and UI (5) give 16 | 32 = 48.
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

}  // namespace engine
