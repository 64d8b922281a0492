#include "platform/core/Layers.h"

#include <array>

namespace engine {
namespace {

const std::array<std::string, Layers::Count>& table() {
    static const std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Player";
        n[9] = "Enemy";
        n[10] = "Environment";
        n[11] = "DestroyableObject";
        n[12] = "Item";
        n[13] = "Projectile";
        n[14] = "Trigger";
        n[15] = "Ground";
        n[16] = "Contestant";
        return n;
    }();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& t = table();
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
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

}  // namespace engine
