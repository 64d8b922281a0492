#include <chrono>
#include <cstdio>
#include <string>

#include "platform/app/RunSession.h"
#include "platform/app/Runner.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/ClipRender.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/ProjectSettings.h"
#include "platform/data/Resources.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Services.h"
#include "platform/store/DataDir.h"

namespace engine {

void PrepareRun(const Options& o, bool caches) {
    if (o.quiet) SetLogToStderr(false);
    if (!o.logPath.empty()) OpenLogFile(o.logPath);
    if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
    Random::InitState(o.seed);
    if (caches) EnableCaches(o);
    // The game's layer names and collision rules, before any scene or physics world exists.
    ProjectSettings::Apply();
    // Class-wide game state starts as in a fresh program, also when a process runs several
    // times (tests, benchmarks).
    ResetClassWideState();
}

void EnableCaches(const Options& o) {
    // Synthesised sounds are kept beside the saved data, so a second launch renders none.
    std::filesystem::path data = ResolveDataDir(o.dataDir);
    if (!data.empty()) ClipCache::SetDirectory(data / "sound-cache");
    // So are the GL programs, as the driver's binaries: a second launch compiles no shader.
    if (!data.empty()) SetGlProgramCacheDirectory(data / "shader-cache");
    // And the glyph atlas: a second launch bakes no glyph.
    if (!data.empty()) SetFontAtlasDirectory(data / "font-cache");
}

void ReportFirstFrame(const Options& o, double milliseconds) {
    // Straight to standard error, not the log: a time would make the dumps of a run unrepeatable.
    if (o.timings) std::fprintf(stderr, "startup: first frame after %.0f ms\n", milliseconds);
}

void ReportSoundTotals(const Options& o) {
    if (!o.timings) return;
    ClipRender::Counts c = ClipRender::Totals();
    std::fprintf(stderr, "audio: %llu sounds rendered, %llu found in the sound cache\n",
                 static_cast<unsigned long long>(c.rendered), static_cast<unsigned long long>(c.fromCache));
}

std::string FirstScene() {
    const std::string& first = ProjectSettings::Current().firstScene;
    if (first.empty()) LogError("app", "the project settings name no first scene; give one with --scene");
    return first;
}

int RunHeadless(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    PrepareRun(o, false);
    ScriptSession script;
    if (int fault = script.Open(o)) return fault;
    SaveData save(o);
    EnableCaches(o);

    int code = 0;
    {
        World world;
        world.SetPrefs(&save.prefs());
        if (auto* render = world.GetSubsystem<RenderSubsystem>()) render->SetGathering(false);  // nothing to draw on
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
            if (frame == 0)
                ReportFirstFrame(o, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            save.AfterFrame(world);
            if (Services::Of(world).app().quitRequested()) break;  // the game quit
        }
        // Lines due exactly at the end still run (a final dump, typically).
        script.RunDue(world);
    }
    ReportSoundTotals(o);
    int saved = save.Close();
    int written = script.Close();
    return code ? code : saved ? saved : written;
}

}  // namespace engine
