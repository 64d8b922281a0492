#pragma once
// Scenes (assets/scenes/NAME.json) and templates (assets/templates/NAME.json) built into a World.
//
// An object is written as
//   { "name": "Player", "id": "player", "tag": "Player", "layer": "Player", "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "template": "Enemy",              (optional: start from a copy of a template)
//     "dontDestroyOnLoad": false,
//     "components": [ { "type": "Rigidbody", "mass": 2 }, ... ],
//     "children": [ ... ] }
// and a scene file is { "objects": [ ... ] }. A component entry of a type the object already
// has (from its template) sets fields on that component instead of adding one. References
// between objects are {"ref": "id"} (optionally with "child": "Path/Below"), resolved once the
// whole file is built; a reference to a component resolves to the first of that type on the
// object. Every fault names the file, the object and the field.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace engine {

struct LoadReport {
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The World's scene source over assets/scenes.
std::unique_ptr<SceneSource> MakeJsonSceneSource();

// Builds a scene file into the world (objects woken at the end). Faults are logged and
// collected; the parts without faults are still built.
bool LoadSceneFile(World& world, const std::string& path, LoadReport* report = nullptr);

// Parses and checks a file without waking anything (the asset check): builds it into a scratch
// world and reports every fault.
LoadReport CheckSceneFile(const std::string& path);
LoadReport CheckTemplateFile(const std::string& path);
LoadReport CheckSettingsFile(const std::string& path);

// Objects one scene load or one Instantiate may create, templates expanded; past it the rest
// of the file is a fault and is not built. Templates may also nest at most 16 deep and never
// contain themselves. A tool that builds bigger generated scenes may raise the limit; 0 or less
// restores the default.
inline constexpr int kDefaultMaxBuiltObjects = 50000;
void SetMaxBuiltObjects(int count);
int MaxBuiltObjects();

}  // namespace engine
