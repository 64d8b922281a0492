// --replay FILE: a recorded session played back, headless or in a window. The World gets what
// the session's World got, in the same order and at the same frames: the saved values it
// started from, the seed, the screen, every input event, every frame time, the app-state
// changes and the services' answers. Its script (if one ran) runs again and writes the same
// dumps. Nothing reaches the outside: no link opens, no network is read, and the player's own
// saved data is neither read nor written.

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "platform/app/RunSession.h"
#include "platform/app/Runner.h"
#include "platform/app/SessionBackends.h"
#include "platform/app/SessionFile.h"
#include "platform/app/SessionRecorder.h"
#include "platform/app/window/Window.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/PurchaseBackend.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace engine {
namespace {

void applyScreen(World& world, const SessionScreen& s) {
    world.screen.width = s.width;
    world.screen.height = s.height;
    world.screen.dpi = s.dpi;
    world.screen.fullScreen = s.fullscreen;
}

// The window of a watched replay: it shows the frames and is paced like the session, but its
// own input is not the game's.
struct ReplayWindow {
    std::unique_ptr<Window> window;
    InputEventQueue events;
    std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();

    // False once the person watching closed it.
    bool Present(double seconds) {
        window->SwapBuffers();
        events.Clear();
        window->PumpEvents(events);
        for (const InputEvent& e : events.events())
            if (e.type == InputEventType::Quit) return false;
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        const auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;
        return !window->quitRequested();
    }
};

}  // namespace

int RunReplay(const Options& given) {
    std::string bytes, error;
    Session session;
    if (!ReadFileText(given.replayPath, kMaxSessionFileBytes, bytes, error) || !ReadSession(bytes, session, error)) {
        if (given.quiet) std::fprintf(stderr, "replay: %s: %s\n", given.replayPath.c_str(), error.c_str());
        LogError("replay", LogText(given.replayPath) + ": " + error);
        return 2;
    }
    bytes.clear();
    const SessionHeader& h = session.header;
    Options o = given;
    o.seed = h.seed;
    PrepareRun(o);
    if (h.build != SessionBuildId())
        LogWarning("replay", "recorded by " + LogText(h.build) + ", replayed by " + SessionBuildId() +
                                 "; it may play differently");
    if (h.assets != AssetsFingerprint())
        LogWarning("replay", "the assets differ from the session's; it may play differently");
    if (session.damaged)
        LogWarning("replay", "the recording is damaged after its first " + std::to_string(session.ops.size()) +
                                 " records (" + error + "); those are replayed");
    else if (!session.ended && !session.full)
        LogWarning("replay", "the recording ends without closing (a crash, a report saved while the session ran, "
                             "or the session still runs)");

    ScriptSession script;
    // The session's own script, unless another is given (to dump what the session never did).
    const bool ownScript = o.scriptPath.empty() && !h.script.empty();
    if (int fault = script.Open(o, ownScript ? &h.script : nullptr)) return fault;

    ReplayWindow shown;
    if (!o.headless) {
        WindowOptions wo;
        wo.width = h.screen.width;
        wo.height = h.screen.height;
        wo.highDpi = false;  // the window's pixels are the session's drawable
        shown.window = Window::Open(wo, &error);
        if (!shown.window) {
            LogError("window", error);
            return 1;
        }
        AudioSubsystem::SetDefaultOutput(AudioOutput::Device);
    }

    // The values the session started from, in memory only.
    Prefs prefs;
    for (const auto& [key, value] : h.prefs) prefs.SetInt(key, value);

    // Answers given inside a frame, handed out in the order the frames asked for them.
    std::deque<bool> urls;
    std::deque<std::string> reports;
    for (const SessionOp& op : session.ops) {
        if (op.type == SessionOpType::Url) urls.push_back(op.flag);
        if (op.type == SessionOpType::Report) reports.push_back(op.text);
    }

    int code = 0;
    bool diverged = false;
    {
        World world;
        world.SetPrefs(&prefs);
        applyScreen(world, h.screen);
        RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
        Input* input = world.GetSubsystem<Input>();
        if (shown.window && render) {
            render->UseBackend(CreateGlRenderBackend(&render->fonts()));
            AutomationHooks::screenshot = [](World& w, const std::string& path) {
                RenderSubsystem* r = w.GetSubsystem<RenderSubsystem>();
                return r && r->RequestScreenshot(path);
            };
        } else {
            // The session's screenshots need its window; headless they are passed over as
            // taken, so the dumps (and their log lines) stay the session's.
            const bool quiet = o.quiet;
            AutomationHooks::screenshot = [quiet, said = false](World&, const std::string&) mutable {
                if (!quiet && !said) std::fputs("replay: screenshots are not taken headless\n", stderr);
                said = true;
                return true;
            };
        }
        Services& services = Services::Of(world);
        services.app().UseBackend(std::make_unique<ReplayAppBackend>(h.appBackend, std::move(urls)));
        auto remote = std::make_unique<ReplayRemoteBackend>(h.remoteBackend);
        ReplayRemoteBackend* replies = remote.get();
        services.remote().UseBackend(std::move(remote));
        // The settings' bug report: the session's answer again, and no file written.
        services.app().SetBugReportHandler([&reports] {
            std::string path;
            if (!reports.empty()) {
                path = std::move(reports.front());
                reports.pop_front();
            }
            LogBugReportSaved(path);
            return path;
        });
        if (h.purchaseBackend == "demo") {
            // The window's store and ad networks: both are answered on the game's own screens.
            services.purchases().UseBackend(CreateDemoPurchaseBackend());
            services.ads().UseDemoBackends();
        }

        if (!world.LoadSceneNow(h.scene)) code = 1;
        bool stopped = false;
        for (const SessionOp& op : session.ops) {
            switch (op.type) {
                case SessionOpType::Pointer:
                    if (input) input->QueuePointer(op.finger, static_cast<TouchPhase>(op.phase), {op.x, op.y});
                    break;
                case SessionOpType::Key:
                    if (input && op.key > 0 && op.key < static_cast<int>(KeyCode::Count))
                        input->QueueKey(static_cast<KeyCode>(op.key), op.flag);
                    break;
                case SessionOpType::Axis:
                    if (input) input->QueueAxis(op.text, op.value);
                    break;
                case SessionOpType::ReleaseAll:
                    if (input) input->ReleaseAll();
                    break;
                case SessionOpType::Screen: applyScreen(world, op.screen); break;
                case SessionOpType::AppState:
                    services.app().ReportState(op.flag ? AppState::Background : AppState::Foreground);
                    break;
                case SessionOpType::Remote:
                    if (!replies->Answer(op.text, op.reply) && !diverged) {
                        LogWarning("replay", "the recording answers a remote read of '" + LogText(op.text) +
                                                 "' that the replay did not make: it has gone another way");
                        diverged = true;
                    }
                    break;
                default: break;
            }
            if (op.type != SessionOpType::Frame) continue;
            if (script.hasScript() && !script.RunDue(world)) {
                if (render) render->RenderPendingScreenshots(world);
                stopped = true;
                break;
            }
            world.Step(op.dt, op.realtime);
            if ((shown.window && !shown.Present(op.dt)) || services.app().quitRequested()) {
                stopped = true;
                break;
            }
        }
        // The session's last turn of its loop: the script's due lines, up to its quit.
        if (!stopped && session.scriptQuit && script.hasScript() && !script.RunDue(world) && render)
            render->RenderPendingScreenshots(world);
        AutomationHooks::screenshot = nullptr;
        services.app().SetBugReportHandler(nullptr);
        if (render && render->failedScreenshots() > 0) code = code ? code : 3;
    }
    const int written = script.Close();
    return code ? code : written;
}

}  // namespace engine
