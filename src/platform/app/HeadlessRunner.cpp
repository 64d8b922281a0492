#include "platform/app/RunSession.h"
#include "platform/app/Runner.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ProjectSettings.h"
#include "platform/data/Resources.h"
#include "platform/services/Services.h"

namespace engine {

void PrepareRun(const Options& o) {
    if (o.quiet) SetLogToStderr(false);
    if (!o.logPath.empty()) OpenLogFile(o.logPath);
    if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
    Random::InitState(o.seed);
    // The game's layer names and collision rules, before any scene or physics world exists.
    ProjectSettings::Apply();
    // Class-wide game state starts as in a fresh program, also when a process runs several
    // times (tests, benchmarks).
    ResetClassWideState();
}

std::string FirstScene() {
    const std::string& first = ProjectSettings::Current().firstScene;
    if (first.empty()) LogError("app", "the project settings name no first scene; give one with --scene");
    return first;
}

int RunHeadless(const Options& o) {
    PrepareRun(o);
    ScriptSession script;
    if (int fault = script.Open(o)) return fault;
    SaveData save(o);

    int code = 0;
    {
        World world;
        world.SetPrefs(&save.prefs());
        std::string scene = o.scene.empty() ? FirstScene() : o.scene;
        if (!world.LoadSceneNow(scene)) code = 1;

        long long maxFrames = o.frames >= 0 ? o.frames : (o.seconds >= 0 ? static_cast<long long>(o.seconds / o.dt + 0.5) : -1);
        if (maxFrames < 0 && !script.hasScript()) maxFrames = 600;  // ten seconds when nothing says otherwise
        for (long long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
            // Once the last line has run (and its frame with it) nothing is left to wait for,
            // even with a finger still down.
            if (maxFrames < 0 && script.finished()) break;
            if (!script.RunDue(world)) break;
            world.Step(static_cast<float>(o.dt));
            save.AfterFrame(world);
            if (Services::Of(world).app().quitRequested()) break;  // the game quit
        }
        // Lines due exactly at the end still run (a final dump, typically).
        script.RunDue(world);
    }
    int saved = save.Close();
    int written = script.Close();
    return code ? code : saved ? saved : written;
}

}  // namespace engine
