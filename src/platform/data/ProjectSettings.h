#pragma once
// What the engine takes from the game instead of knowing it: the settings asset "Project"
// (assets/settings/Project.json) names the layers the game uses, the pairs of layers that
// never collide, and the scene the program starts in.
//
//   {"type": "ProjectSettings", "firstScene": "Stage",
//    "layers": [{"layer": 8, "name": "Player"}, {"layer": 9, "name": "Enemy"}],
//    "ignoreCollisions": [{"a": "Player", "b": "Item"}]}
//
// Layers 0 to 5 are the engine's (Default, TransparentFX, Ignore Raycast, Water, UI); the game
// names any of 6 to 31. Every run applies the asset once at start (the runners, the asset
// check, the test programs); every physics world made afterwards starts with its collision
// rules.

#include <string>
#include <vector>

#include "platform/data/Reflect.h"

namespace engine {

struct LayerName {
    FB_RECORD(LayerName)
    int layer = -1;
    std::string name;
    static void describe(TypeBuilder<LayerName>& t);
};

struct LayerPair {
    FB_RECORD(LayerPair)
    std::string a, b;
    static void describe(TypeBuilder<LayerPair>& t);
};

struct ProjectSettings {
    FB_RECORD(ProjectSettings)
    std::string firstScene;
    std::vector<LayerName> layers;
    std::vector<LayerPair> ignoreCollisions;
    static void describe(TypeBuilder<ProjectSettings>& t);

    // Loads "Project" from the assets and names the layers. A fault (a layer out of range or
    // taken by the engine, an unknown layer in a pair) is logged and that entry skipped; a
    // missing asset is logged and what was applied before stays. Returns false on any fault.
    static bool Apply();
    // As last applied (empty before).
    static const ProjectSettings& Current();
    // The layer pairs that never collide, as numbers.
    std::vector<std::pair<int, int>> IgnoredLayerPairs() const;
};

}  // namespace engine
