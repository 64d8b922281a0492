#include <cstdio>
#include <fstream>

#include "platform/app/Automation.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/store/DataDir.h"
#include "platform/store/Prefs.h"

namespace engine {

const char* const kFirstScene = "Stage";

void PrepareRun(const Options& o) {
    if (o.quiet) SetLogToStderr(false);
    if (!o.logPath.empty()) OpenLogFile(o.logPath);
    if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
    Random::InitState(o.seed);
}

int RunHeadless(const Options& o) {
    PrepareRun(o);
    LogCapture capture;  // log lines since the last dump

    ScriptRunner script;
    if (!o.scriptPath.empty()) {
        std::vector<std::string> errors;
        script.Load(o.scriptPath, errors);
        for (const std::string& e : errors) LogError("automation", e);
        if (!errors.empty()) return 2;
    }

    std::FILE* out = stdout;
    if (!o.outPath.empty()) {
        out = std::fopen(o.outPath.c_str(), "w");
        if (!out) {
            LogError("headless", "cannot write " + o.outPath);
            return 2;
        }
    }

    Prefs prefs;
    if (StoreResult r = prefs.Open(ResolveDataDir(o.dataDir)); !r.ok())
        LogWarning("store", "running without saved data: " + r.message);

    int code = 0;
    {
        World world;
        world.SetPrefs(&prefs);
        std::string scene = o.scene.empty() ? kFirstScene : o.scene;
        if (!world.LoadSceneNow(scene)) code = 1;

        long long maxFrames = o.frames >= 0 ? o.frames : (o.seconds >= 0 ? static_cast<long long>(o.seconds / o.dt + 0.5) : -1);
        if (maxFrames < 0 && o.scriptPath.empty()) maxFrames = 600;  // ten seconds when nothing says otherwise
        std::string lastScene = world.sceneName();
        std::vector<std::string> dumps;
        for (long long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
            if (!script.RunDue(world, dumps, capture)) break;
            for (const std::string& d : dumps) std::fprintf(out, "%s\n", d.c_str());
            dumps.clear();
            if (maxFrames < 0 && script.finished()) break;
            world.Step(static_cast<float>(o.dt));
            if (world.sceneName() != lastScene) {
                lastScene = world.sceneName();
                prefs.Flush();
            }
            prefs.FlushIfDue(world.time.unscaledTime);
        }
        // Lines due exactly at the end still run (a final dump, typically).
        script.RunDue(world, dumps, capture);
        for (const std::string& d : dumps) std::fprintf(out, "%s\n", d.c_str());
    }
    if (StoreResult r = prefs.Flush(); !r.ok()) {
        LogError("store", "progress could not be saved: " + r.message);
        code = code ? code : 3;
    }
    if (out != stdout) std::fclose(out);
    return code;
}

}  // namespace engine
