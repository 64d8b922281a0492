/*
 * Turns a (type, name) pair into one shared asset read from a file under the assets root or a
 * search folder. A load goes through the cache, the remembered failures, the type's loader entry,
 * the name check and the path lookup before the loader runs, and its result is remembered either
 * way. The tables sit in one State behind one mutex, and the functions that use them lock it and
 * call each other while holding it. Loaders have to be registered before the first load of their
 * type; settings records need no registration, since their entry is made on demand.
 */
#include "platform/data/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace engine {

namespace fs = std::filesystem;

// Settings records (assets/settings/NAME.json); defined with the other JSON readers.
std::shared_ptr<void> LoadRecordAsset(const TypeInfo& type, const std::string& path);

namespace {

// Where the assets of one type live: the file is folder + "/" + name + extension below a root.
struct LoaderEntry {
    std::string typeName;
    std::string folder;
    std::string extension;
    Resources::Loader load;
};

struct State {
    // Recursive because loadErased holds it while pathErased, FindFile, Roots and Root lock it
    // again, and because a loader may itself load other assets.
    std::recursive_mutex mutex;
    std::string root;
    std::vector<std::string> searchFolders;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    // Only the presence of a key counts; the stored value is always true.
    std::map<std::pair<std::type_index, std::string>, bool> failed;
    // Keyed by address, which stays unique only while the cache keeps the asset alive, so both are
    // cleared together.
    std::unordered_map<const void*, std::string> names;
};

State& state() {
    // Built on first use, so loaders registered by static initializers in other source files find
    // it ready whatever order those run in.
    static State s;
    return s;
}

std::string defaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("FREEZEBRAWL_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (fs::is_directory("assets/scenes", ec)) return "assets";
#ifdef FB_SOURCE_DIR
    return std::string(FB_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}

// Asset names come from data files: keep them inside the assets folder.
bool safeName(const std::string& name) {
    // "ui/Button" passes, since subfolders are allowed; "/etc/x", ".hidden" and an empty name do
    // not.
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.front() == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // The cast keeps bytes above 0x7F from turning negative where char is signed, so UTF-8 names
    // pass the control character test.
    for (char c : name)
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

const TypeInfo* recordTypeFor(std::type_index type) {
    for (const TypeInfo* t : TypeRegistry::All())
        if (!t->isComponent && t->cppType == type && t->createRecord) return t;
    return nullptr;
}

// Loader entry for a type, or a synthesized one for settings records.
const LoaderEntry* entryFor(std::type_index type) {
    // The caller must hold the mutex. The returned pointer survives later insertions, because
    // unordered_map does not move its elements when it rehashes.
    State& s = state();
    auto it = s.loaders.find(type);
    if (it != s.loaders.end()) return &it->second;
    if (const TypeInfo* rec = recordTypeFor(type)) {
        LoaderEntry e;
        e.typeName = rec->name;
        e.folder = "settings";
        e.extension = ".json";
        e.load = [rec](const std::string& path, const std::string&) { return LoadRecordAsset(*rec, path); };
        // Stored, so the registry is walked once per record type; from then on LoaderTypes lists
        // the type too.
        return &s.loaders.emplace(type, std::move(e)).first->second;
    }
    return nullptr;
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
    std::lock_guard lock(state().mutex);
    state().root = dir;
    // Assets that callers still hold stay alive, but NameOf no longer knows them. Loaders and
    // search folders are kept.
    state().cache.clear();
    state().failed.clear();
    state().names.clear();
}

const std::string& Resources::Root() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // An empty root means not chosen yet, so SetRoot("") brings the default back.
    if (s.root.empty()) s.root = defaultRoot();
    return s.root;
}

void Resources::AddSearchFolder(const std::string& relative) {
    std::lock_guard lock(state().mutex);
    auto& f = state().searchFolders;
    if (std::find(f.begin(), f.end(), relative) == f.end()) f.push_back(relative);
    // A name that failed before may exist in the new folder, so failures are forgotten as well.
    state().cache.clear();
    state().failed.clear();
    state().names.clear();
}

std::vector<std::string> Resources::Roots() {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out{Root()};
    std::error_code ec;
    for (const std::string& f : state().searchFolders)
        if (fs::is_directory(Root() + "/" + f, ec)) out.push_back(Root() + "/" + f);
    return out;
}

std::string Resources::FindFile(const std::string& relative) {
    std::error_code ec;
    for (const std::string& r : Roots())
        if (fs::is_regular_file(r + "/" + relative, ec)) return r + "/" + relative;
    return {};
}

void Resources::registerErased(std::type_index type, const std::string& typeName, const std::string& folder,
                               const std::string& extension, Loader load) {
    std::lock_guard lock(state().mutex);
    // Registering a type again replaces its entry; assets already cached stay as they are.
    state().loaders[type] = LoaderEntry{typeName, folder, extension, std::move(load)};
}

std::string Resources::pathErased(std::type_index type, const std::string& name) {
    std::lock_guard lock(state().mutex);
    const LoaderEntry* e = entryFor(type);
    if (!e) return {};
    const std::string relative = e->folder + "/" + name + e->extension;
    std::string found = FindFile(relative);
    // When no root has the file, the path under the main root is returned, so log lines can name
    // the place where it was expected.
    return found.empty() ? Root() + "/" + relative : found;
}

std::string Resources::TypeName(std::type_index type) {
    std::lock_guard lock(state().mutex);
    const LoaderEntry* e = entryFor(type);
    return e ? e->typeName : std::string(type.name());
}

bool Resources::existsErased(std::type_index type, const std::string& name) {
    // Neither reads nor changes the cache or the failures, so asking first does not affect a later
    // load.
    if (!safeName(name)) return false;
    std::error_code ec;
    std::string path = pathErased(type, name);
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, const std::string& name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto key = std::make_pair(type, name);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    // A failure sticks until the caches are cleared, even if the file appears meanwhile; this
    // keeps repeated requests from logging each time.
    if (s.failed.count(key)) return nullptr;
    const LoaderEntry* e = entryFor(type);
    if (!e) {
        LogWarningf("resources", "no loader for assets of type %s (asked for '%s')", type.name(), name.c_str());
        s.failed[key] = true;
        return nullptr;
    }
    if (!safeName(name)) {
        LogWarningf("resources", "refused asset name '%s' (%s)", name.c_str(), e->typeName.c_str());
        s.failed[key] = true;
        return nullptr;
    }
    std::string path = pathErased(type, name);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        LogWarningf("resources", "no %s named '%s' (%s)", e->typeName.c_str(), name.c_str(), path.c_str());
        s.failed[key] = true;
        return nullptr;
    }
    // Runs with the mutex held, so other threads wait. The entry pointer stays good even if a
    // nested load adds entries.
    std::shared_ptr<void> asset = e->load(path, name);
    if (!asset) {
        s.failed[key] = true;  // the loader logged why
        return nullptr;
    }
    s.cache[key] = asset;
    s.names[asset.get()] = name;
    return asset;
}

std::vector<std::string> Resources::listErased(std::type_index type) {
    std::vector<std::string> out;
    std::lock_guard lock(state().mutex);
    const LoaderEntry* e = entryFor(type);
    if (!e) return out;
    std::error_code ec;
    for (const std::string& root : Roots()) {
        fs::path dir = fs::path(root) / e->folder;
        if (!fs::is_directory(dir, ec)) continue;
        // With an error code the constructor gives the end iterator on failure, so an unreadable
        // folder lists nothing instead of throwing.
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file()) continue;
            std::string p = it->path().string();
            if (p.size() <= e->extension.size() ||
                p.compare(p.size() - e->extension.size(), e->extension.size(), e->extension) != 0)
                continue;
            // Relative to the type's folder, so templates/ui/Button.json is listed as "ui/Button",
            // the form Load takes.
            std::string rel = fs::relative(it->path(), dir, ec).string();
            out.push_back(rel.substr(0, rel.size() - e->extension.size()));
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());  // the root's copy wins
    return out;
}

std::vector<std::type_index> Resources::LoaderTypes() {
    std::lock_guard lock(state().mutex);
    std::vector<std::type_index> out;
    for (const auto& [type, entry] : state().loaders) out.push_back(type);
    // The hash map has no useful order; sorting by type name makes the result repeatable.
    std::sort(out.begin(), out.end(), [](std::type_index a, std::type_index b) {
        return state().loaders.at(a).typeName < state().loaders.at(b).typeName;
    });
    return out;
}

std::string Resources::NameOf(const void* asset) {
    if (!asset) return {};
    std::lock_guard lock(state().mutex);
    auto it = state().names.find(asset);
    return it == state().names.end() ? std::string() : it->second;
}

void Resources::ClearCache() {
    std::lock_guard lock(state().mutex);
    // The next Load builds a new object, so an old copy held elsewhere and the new one can exist
    // side by side.
    state().cache.clear();
    state().failed.clear();
    state().names.clear();
}

std::vector<std::string> TextAsset::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files with Windows line ends give the same lines: "a\r\nb\n" yields "a" and "b".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

namespace {
// The comma expression gives the bool its value, so registration runs during static
// initialization.
[[maybe_unused]] const bool textRegistered = (Resources::RegisterLoader<TextAsset>(
    "TextAsset", "text", ".txt",
    [](const std::string& path, const std::string&) -> std::shared_ptr<TextAsset> {
        auto t = std::make_shared<TextAsset>();
        std::string error;
        if (!ReadFileText(path, 8u << 20, t->text, error)) {
            LogWarning("resources", error);
            return nullptr;
        }
        return t;
    }), true);
}  // namespace

namespace detail {
bool LoadAssetErased(std::type_index type, const std::string& name, std::shared_ptr<void>& out) {
    // Overwrites out even on failure, with null.
    out = Resources::loadErased(type, name);
    return out != nullptr;
}
std::string AssetNameErased(const void* asset) { return Resources::NameOf(asset); }
std::string AssetTypeName(std::type_index type) { return Resources::TypeName(type); }
}  // namespace detail

}  // namespace engine
