/*
 * Loads the project settings asset and puts it into effect: the game's layer names go to Layers,
 * and the whole asset is copied into one shared instance that Current returns. Apply has to run
 * before Current shows loaded values. Layer pairs stay stored as names and are turned into numbers
 * when IgnoredLayerPairs is called.
 */
#include "platform/data/ProjectSettings.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"

namespace engine {

FB_REGISTER_RECORD(LayerName)
FB_REGISTER_RECORD(LayerPair)
FB_REGISTER_RECORD(ProjectSettings)

void LayerName::describe(TypeBuilder<LayerName>& t) { t.field("layer", &LayerName::layer).field("name", &LayerName::name); }
void LayerPair::describe(TypeBuilder<LayerPair>& t) { t.field("a", &LayerPair::a).field("b", &LayerPair::b); }
void ProjectSettings::describe(TypeBuilder<ProjectSettings>& t) {
    t.field("firstScene", &ProjectSettings::firstScene)
        .field("layers", &ProjectSettings::layers)
        .field("ignoreCollisions", &ProjectSettings::ignoreCollisions);
}

namespace {
ProjectSettings& current() {
    // Built on first use, so Current works before Apply and then gives default values. Apply
    // assigns into this same object, so references handed out earlier see the new contents.
    static ProjectSettings s;
    return s;
}
}  // namespace

const ProjectSettings& ProjectSettings::Current() { return current(); }

// False does not mean that nothing changed: a missing asset leaves everything alone, but a refused
// entry is logged and skipped while the rest still takes effect.
bool ProjectSettings::Apply() {
    auto loaded = Resources::Load<ProjectSettings>("Project");
    if (!loaded) {
        LogWarning("settings", "no project settings (settings/Project.json): layer names and the first scene stay as they were");
        return false;
    }
    bool ok = true;
    std::vector<std::pair<int, std::string>> names;
    for (const LayerName& l : loaded->layers) {
        if (l.layer < Layers::kFirstGameLayer || l.layer >= Layers::Count || l.name.empty()) {
            LogWarningf("settings", "Project: layer %d '%s' cannot be named by the game (%d to %d)", l.layer,
                        l.name.c_str(), Layers::kFirstGameLayer, Layers::Count - 1);
            ok = false;
            continue;
        }
        names.emplace_back(l.layer, l.name);
    }
    // Must come before the pair check below, which looks names up in Layers.
    Layers::SetGameLayers(names);
    current() = *loaded;
    for (const LayerPair& p : loaded->ignoreCollisions)
        if (Layers::NameToLayer(p.a) < 0 || Layers::NameToLayer(p.b) < 0) {
            LogWarningf("settings", "Project: ignoreCollisions names an unknown layer ('%s', '%s')", p.a.c_str(),
                        p.b.c_str());
            ok = false;
        }
    return ok;
}

std::vector<std::pair<int, int>> ProjectSettings::IgnoredLayerPairs() const {
    std::vector<std::pair<int, int>> out;
    for (const LayerPair& p : ignoreCollisions) {
        int a = Layers::NameToLayer(p.a), b = Layers::NameToLayer(p.b);
        // Unknown names are dropped without a message here; Apply has already logged them.
        if (a >= 0 && b >= 0) out.emplace_back(a, b);
    }
    return out;
}

}  // namespace engine
