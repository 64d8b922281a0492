#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <set>
#include <typeindex>

#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

int RunAssetCheck(const Options& o) {
    PrepareRun(o);
    int faults = 0, files = 0;
    // A template's fault shows once, however many scenes and templates build it.
    std::set<std::string> reported;
    auto check = [&](const char* folder, LoadReport (*fn)(const std::string&)) {
        std::vector<fs::path> paths;
        for (const std::string& root : Resources::Roots()) {
            fs::path dir = fs::path(root) / folder;
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (!ec && it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path());
        }
        std::sort(paths.begin(), paths.end());
        for (const fs::path& p : paths) {
            ++files;
            LoadReport r = fn(p.string());
            for (const std::string& e : r.errors) {
                if (!reported.insert(e).second) continue;
                std::fprintf(stderr, "%s\n", e.c_str());
                ++faults;
            }
        }
    };
    {
        // The loaders log what they meet; the report prints each fault once.
        SetLogToStderr(false);
        check("scenes", &CheckSceneFile);
        check("templates", &CheckTemplateFile);
        check("settings", &CheckSettingsFile);
        // Every other asset (sounds, animation clips and controllers, materials, texts) through
        // its own loader; a load that fails reports what the loader logged.
        for (std::type_index type : Resources::LoaderTypes()) {
            for (const std::string& name : Resources::listErased(type)) {
                ++files;
                LogCapture logs;
                if (Resources::loadErased(type, name)) continue;
                std::vector<std::string> why = logs.Lines();
                std::fprintf(stderr, "%s '%s': %s\n", Resources::TypeName(type).c_str(), name.c_str(),
                             why.empty() ? "cannot be loaded" : why.front().c_str());
                ++faults;
            }
        }
        SetLogToStderr(!o.quiet);
    }
    // A mistyped --assets must not pass as a clean check of nothing.
    std::error_code ec;
    if (!fs::is_directory(Resources::Root(), ec)) {
        std::fprintf(stderr, "%s: no such assets folder\n", Resources::Root().c_str());
        ++faults;
    } else if (files == 0) {
        std::fprintf(stderr, "%s: holds no asset files\n", Resources::Root().c_str());
        ++faults;
    }
    std::printf("checked %d asset files under %s: %d fault%s\n", files, Resources::Root().c_str(), faults,
                faults == 1 ? "" : "s");
    if (std::fflush(stdout) != 0) return 3;  // the report itself was lost
    return faults == 0 ? 0 : 1;
}

}  // namespace engine
