#include <cstdio>
#include <algorithm>
#include <filesystem>

#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"

namespace engine {

namespace fs = std::filesystem;

int RunAssetCheck(const Options& o) {
    PrepareRun(o);
    int faults = 0, files = 0;
    auto check = [&](const char* folder, LoadReport (*fn)(const std::string&)) {
        fs::path dir = fs::path(Resources::Root()) / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> paths;
        for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
            if (!ec && it->is_regular_file() && it->path().extension() == ".json") paths.push_back(it->path());
        std::sort(paths.begin(), paths.end());
        for (const fs::path& p : paths) {
            ++files;
            LoadReport r = fn(p.string());
            for (const std::string& e : r.errors) {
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
        SetLogToStderr(!o.quiet);
    }
    std::printf("checked %d asset files under %s: %d fault%s\n", files, Resources::Root().c_str(), faults,
                faults == 1 ? "" : "s");
    return faults == 0 ? 0 : 1;
}

}  // namespace engine
