#include "platform/app/window/WindowedRunner.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app/Automation.h"
#include "platform/app/RunSession.h"
#include "platform/app/SessionBackends.h"
#include "platform/app/SessionRecorder.h"
#include "platform/app/Runner.h"
#include "platform/app/window/FramePacer.h"
#include "platform/app/window/Window.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Services.h"
#include "platform/store/DataDir.h"
#include "platform/store/Prefs.h"

namespace engine {
namespace {

std::atomic<double> gStartupMs{-1.0};

// Hands a window event to Input and notes it in the session's recording.
void ForwardEvent(const InputEvent& e, Input* input, SessionRecorder& recorder) {
    if (!input) return;
    auto pointer = [&](TouchPhase phase) {
        input->QueuePointer(e.finger, phase, e.position);
        recorder.Pointer(e.finger, static_cast<int>(phase), e.position.x, e.position.y);
    };
    auto key = [&](bool down) {
        input->QueueKey(e.key, down);
        recorder.Key(static_cast<int>(e.key), down);
    };
    switch (e.type) {
        case InputEventType::PointerDown: pointer(TouchPhase::Began); break;
        case InputEventType::PointerMove: pointer(TouchPhase::Moved); break;
        case InputEventType::PointerUp: pointer(TouchPhase::Ended); break;
        case InputEventType::PointerCancel: pointer(TouchPhase::Canceled); break;
        case InputEventType::KeyDown: key(true); break;
        case InputEventType::KeyUp: key(false); break;
        case InputEventType::Axis:
            input->QueueAxis(e.axis, e.value);
            recorder.Axis(e.axis, e.value);
            break;
        default: break;
    }
}

SessionScreen ScreenOf(const Window& window) {
    return {std::max(window.drawableWidth(), 1), std::max(window.drawableHeight(), 1), window.dpi(),
            window.fullscreen()};
}

void SyncScreen(World& world, const Window& window) {
    const SessionScreen s = ScreenOf(window);
    world.screen.width = s.width;
    world.screen.height = s.height;
    world.screen.dpi = s.dpi;
    world.screen.fullScreen = s.fullscreen;
}

// What the session starts from: the build, the seed, the scene, the screen, the services'
// backends, the saved values and the script.
SessionHeader HeaderOf(const Options& o, const std::string& scene, const Window& window, Services& services,
                       const Prefs& prefs, const ScriptSession& script, uint64_t assets) {
    SessionHeader h;
    h.build = SessionBuildId();
    h.seed = o.seed;
    h.scene = scene;
    h.screen = ScreenOf(window);
    h.appBackend = services.app().backend().Name();
    h.remoteBackend = services.remote().backend().Name();
    h.purchaseBackend = services.purchases().backend().Name();
    h.prefs = prefs.Snapshot();
    h.script = script.text();
    h.assets = assets;
    return h;
}

}  // namespace

double LastStartupMilliseconds() { return gStartupMs.load(); }

int RunWindowed(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    PrepareRun(o, false);
    SessionRecorder recorder;
    recorder.Open(ResolveDataDir(o.dataDir));
    ScriptSession script;
    if (int fault = script.Open(o)) return fault;
    // The save before the caches: on a nearly full disk the caches give way to it.
    SaveData save(o);
    EnableCaches(o);

    // The glyph atlas takes a while to bake, and the recording's fingerprint of the assets
    // reads every asset file: both are done while SDL and the context start.
    std::thread atlasBaker([] { DefaultAtlas(); });
    uint64_t assets = 0;
    std::thread fingerprinter([&assets] { assets = AssetsFingerprint(); });
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    std::string windowError;
    std::unique_ptr<Window> window = Window::Open(wo, &windowError);
    atlasBaker.join();
    fingerprinter.join();
    if (!window) {
        // Why the game cannot start is said even under --quiet: the exit code alone tells nothing.
        LogError("window", windowError);
        if (o.quiet) std::fprintf(stderr, "window: %s\n", windowError.c_str());
        return 1;
    }

    Prefs& prefs = save.prefs();
    // The system may suspend or end the app right after these: save now, from the event watch.
    // The store belongs to the main thread; where the system reports from another thread
    // (Android's UI thread), the flush is left to the main loop's next pump, which SDL runs
    // before it lets the app be paused.
    std::atomic<bool> foreground{false}, flushRequested{false};
    const std::thread::id mainThread = std::this_thread::get_id();
    // Game code hears of the life cycle through the app control service, which the handler
    // may reach from the system's thread: ReportState only posts to the main-thread queue.
    std::mutex appMutex;
    AppControl* app = nullptr;
    window->SetLifecycleHandler([&prefs, &foreground, &flushRequested, mainThread, &appMutex, &app, &recorder](AppLifecycle e) {
        if (e == AppLifecycle::WillEnterBackground || e == AppLifecycle::Terminating) {
            if (std::this_thread::get_id() == mainThread) prefs.Flush();
            else flushRequested = true;
            recorder.Flush();
        }
        if (e == AppLifecycle::DidEnterForeground) foreground = true;
        std::lock_guard lock(appMutex);
        if (!app) return;
        if (e == AppLifecycle::WillEnterBackground) {
            app->ReportState(AppState::Background);
            recorder.AppState(true);
        }
        if (e == AppLifecycle::DidEnterForeground) {
            app->ReportState(AppState::Foreground);
            recorder.AppState(false);
        }
    });

    AudioSubsystem::SetDefaultOutput(AudioOutput::Device);
    int code = 0;
    bool shotsFailed = false, scriptQuit = false;
    {
        World world;
        world.SetPrefs(&save.prefs());
        SyncScreen(world, *window);
        RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
        Input* input = world.GetSubsystem<Input>();
        if (render) render->UseBackend(CreateGlRenderBackend(&render->fonts()));
        Services& services = Services::Of(world);
        services.UseSystemBackends();
        // Every session is recorded: the services' answers through taps, the rest below.
        services.app().UseBackend(TapAppBackend(CreateSystemAppBackend(), recorder));
        services.remote().UseBackend(TapRemoteBackend(CreateNetworkRemoteBackend(), recorder, services.mainThread()));
        services.app().SetBugReportHandler([&recorder] { return recorder.SaveReport(); });
        {
            std::lock_guard lock(appMutex);
            app = &services.app();
        }
        AutomationHooks::screenshot = [](World& w, const std::string& path) {
            RenderSubsystem* r = w.GetSubsystem<RenderSubsystem>();
            return r && r->RequestScreenshot(path);
        };

        std::string scene = o.scene.empty() ? FirstScene() : o.scene;
        recorder.Start(HeaderOf(o, scene, *window, services, prefs, script, assets));
        if (!world.LoadSceneNow(scene)) code = 1;

        FramePacer pacer;
        InputEventQueue events;
        bool paused = false, altHeld = false, first = true;
        double frameSeconds = FramePacer::PeriodFor(world.time.targetFrameRate);
        long long frames = 0;
        const long long maxFrames = o.frames >= 0 ? o.frames : -1;
        while (maxFrames < 0 || frames < maxFrames) {
            events.Clear();
            if (paused) window->WaitEvents(events, 100);
            else window->PumpEvents(events);
            bool quit = false;
            for (const InputEvent& e : events.events()) {
                ForwardEvent(e, input, recorder);
                switch (e.type) {
                    case InputEventType::KeyDown:
                    case InputEventType::KeyUp:
                        if (e.key == KeyCode::LeftAlt || e.key == KeyCode::RightAlt)
                            altHeld = e.type == InputEventType::KeyDown;
                        if (e.type == InputEventType::KeyDown &&
                            (e.key == KeyCode::F11 || (e.key == KeyCode::Return && altHeld)))
                            window->SetFullscreen(!window->fullscreen());
                        break;
                    case InputEventType::FocusLost:
                        paused = true;
                        altHeld = false;
                        if (input) input->ReleaseAll();
                        recorder.ReleaseAll();
                        prefs.Flush();
                        services.app().ReportState(AppState::Background);
                        recorder.AppState(true);
                        break;
                    case InputEventType::FocusGained:
                        paused = false;
                        pacer.Reset();
                        services.app().ReportState(AppState::Foreground);
                        recorder.AppState(false);
                        break;
                    case InputEventType::Resized:
                        SyncScreen(world, *window);
                        recorder.Screen(ScreenOf(*window));
                        break;
                    case InputEventType::Quit: quit = true; break;
                    default: break;
                }
            }
            if (flushRequested.exchange(false)) prefs.Flush();
            if (quit || window->quitRequested()) break;
            if (foreground.exchange(false) && !window->hasCurrentContext() && render) {
                // The system dropped the context while the app was away: rebuild everything.
                render->backend().ReleaseResources(false);
                if (window->RecreateContext()) render->backend().CreateResources();
            }
            if (paused) {
                // No frames run while paused: hand over what arrived (the background notice).
                services.mainThread().Drain();
                continue;
            }

            if (script.hasScript()) {
                if (!script.RunDue(world)) {
                    scriptQuit = true;
                    // A screenshot asked for just before the quit still gets its frame.
                    if (render) render->RenderPendingScreenshots(world);
                    break;
                }
            }
            double realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            recorder.Frame(static_cast<float>(frameSeconds), realtime);
            world.Step(static_cast<float>(frameSeconds), realtime);
            ++frames;
            window->SwapBuffers();
            if (first) {
                gStartupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                ReportFirstFrame(o, gStartupMs.load());
                first = false;
            }
            save.AfterFrame(world);
            if (services.app().quitRequested()) break;  // the game quit: save and close as on any exit
            if (o.seconds >= 0 && world.time.unscaledTime >= o.seconds) break;
            // When vsync already holds frames to the display and the game wants at least that
            // rate, a second wait would only make frames miss their vblank.
            const int rate = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : FramePacer::kDefaultRate;
            const int display = window->refreshRate();
            if (window->vsyncActive() && display > 0 && rate >= display - 1) frameSeconds = pacer.Measure();
            else frameSeconds = pacer.Wait(world.time.targetFrameRate);
        }
        AutomationHooks::screenshot = nullptr;
        services.app().SetBugReportHandler(nullptr);
        if (render && render->failedScreenshots() > 0) {
            LogError("render", std::to_string(render->failedScreenshots()) + " screenshots could not be written");
            shotsFailed = true;
        }
        std::lock_guard lock(appMutex);
        app = nullptr;
    }
    recorder.Finish(scriptQuit);
    ReportSoundTotals(o);
    window->SetLifecycleHandler(nullptr);  // it refers to locals of this function
    int saved = save.Close();
    int written = script.Close();
    if (!written && shotsFailed) written = 3;
    return code ? code : saved ? saved : written;
}

}  // namespace engine
