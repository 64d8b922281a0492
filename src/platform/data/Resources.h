#pragma once
// Assets loaded by name from the assets folder: templates ("resources" that Instantiate copies),
// settings records, text assets, and whatever the engine modules register (sound clips,
// animator controllers, ...). Loaded once and shared; a missing or broken asset gives null and
// a log line naming the file.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path, const std::string& name)>;

    // The assets folder; defaults to FREEZEBRAWL_ASSETS, else ./assets or the source tree's.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    // Also looks for assets (and scenes) in this folder below the root, after the root itself:
    // the examples register "examples" so that their scenes and templates stay apart from the
    // game's. Kept when the root changes.
    static void AddSearchFolder(const std::string& relative);
    // The root, then each search folder that exists below it.
    static std::vector<std::string> Roots();
    // The first of Roots() holding `relative` (e.g. "scenes/Stage.json") as a file, or "".
    static std::string FindFile(const std::string& relative);

    // `folder` under the root and the file extension (with the dot) where assets of T live.
    template <class T>
    static void RegisterLoader(const std::string& typeName, const std::string& folder, const std::string& extension,
                               std::function<std::shared_ptr<T>(const std::string& path, const std::string& name)> load) {
        registerErased(typeid(T), typeName, folder, extension,
                       [load](const std::string& p, const std::string& n) {
                           return std::static_pointer_cast<void>(load(p, n));
                       });
    }

    // Null (and logged once) when there is no such asset or it cannot be read.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), name));
    }
    // Like Load, without a log line when the asset does not exist.
    template <class T>
    static bool Exists(const std::string& name) {
        return existsErased(typeid(T), name);
    }

    // Names of every asset of T, sorted.
    template <class T>
    static std::vector<std::string> List() {
        return listErased(typeid(T));
    }
    // The name an asset was loaded under ("" when it was not loaded through Resources).
    static std::string NameOf(const void* asset);
    // File path of the asset (whether or not it exists).
    template <class T>
    static std::string PathOf(const std::string& name) {
        return pathErased(typeid(T), name);
    }
    static std::string TypeName(std::type_index type);

    // Forgets every loaded asset (tests; asset hot reload).
    static void ClearCache();

    static std::shared_ptr<void> loadErased(std::type_index type, const std::string& name);
    static bool existsErased(std::type_index type, const std::string& name);
    static std::vector<std::string> listErased(std::type_index type);
    // Every asset type with a registered loader (the asset check loads them all).
    static std::vector<std::type_index> LoaderTypes();

private:
    static void registerErased(std::type_index type, const std::string& typeName, const std::string& folder,
                               const std::string& extension, Loader load);
    static std::string pathErased(std::type_index type, const std::string& name);
};

// A plain text asset (assets/text/NAME.txt).
struct TextAsset {
    std::string text;
    // The lines, without line ends; a last empty line is dropped.
    std::vector<std::string> Lines() const;
};

}  // namespace engine
