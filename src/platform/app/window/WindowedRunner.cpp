#include "platform/app/window/WindowedRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "platform/app/Automation.h"
#include "platform/app/RunSession.h"
#include "platform/app/SessionBackends.h"
#include "platform/app/SessionRecorder.h"
#include "platform/app/Runner.h"
#include "platform/app/web/WebPage.h"
#include "platform/app/window/FramePacer.h"
#include "platform/app/window/Window.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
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


// Everything a windowed run holds from one frame to the next. It lives on the heap: in the
// browser the frame loop is the page's per-frame callback, which runs after RunWindowed has
// returned, so the loop's state may not live on its stack. The desktop loop calls Step() until
// it says stop; the browser calls it once per animation frame.
class WindowedRun {
public:
    explicit WindowedRun(const Options& o) : o_(o), started_(std::chrono::steady_clock::now()) {}
    ~WindowedRun() {
        SetPageHandlers({});
        if (window_) window_->SetLifecycleHandler(nullptr);  // it refers to this run
    }

    // Opens the window, the saved data and the first scene. Non-zero: the exit code of a run
    // that ends here.
    int Start();
    // One frame; false once the run is over (Finish() then).
    bool Step();
    // Closes the scene, saves, and returns the exit code.
    int Finish();

private:
    void handleEvents(bool& quit);

    const Options o_;
    const std::chrono::steady_clock::time_point started_;
    SessionRecorder recorder_;
    ScriptSession script_;
    std::unique_ptr<SaveData> save_;
    std::unique_ptr<Window> window_;
    // The system may suspend or end the app right after these: save now, from the event watch.
    // The store belongs to the main thread; where the system reports from another thread
    // (Android's UI thread), the flush is left to the main loop's next pump, which SDL runs
    // before it lets the app be paused.
    std::atomic<bool> foreground_{false}, flushRequested_{false};
    const std::thread::id mainThread_ = std::this_thread::get_id();
    // Game code hears of the life cycle through the app control service, which the handler
    // may reach from the system's thread: ReportState only posts to the main-thread queue.
    std::mutex appMutex_;
    AppControl* app_ = nullptr;

    std::unique_ptr<World> world_;
    RenderSubsystem* render_ = nullptr;
    Input* input_ = nullptr;
    FramePacer pacer_;
    InputEventQueue events_;
    bool paused_ = false, altHeld_ = false, first_ = true, unsaved_ = false, scriptQuit_ = false;
    double frameSeconds_ = 0;
    long long frames_ = 0;
    int code_ = 0;
};

int WindowedRun::Start() {
    PrepareRun(o_, false);
    recorder_.Open(ResolveDataDir(o_.dataDir));
    if (int fault = script_.Open(o_)) return fault;
    // The save before the caches: on a nearly full disk the caches give way to it.
    save_ = std::make_unique<SaveData>(o_);
    EnableCaches(o_);

    // The glyph atlas takes a while to bake, and the recording's fingerprint of the assets
    // reads every asset file: both are done while SDL and the context start.
    std::thread atlasBaker, fingerprinter;
    uint64_t assets = 0;
    if constexpr (kHasThreads) {
        atlasBaker = std::thread([] { DefaultAtlas(); });
        fingerprinter = std::thread([&assets] { assets = AssetsFingerprint(); });
    }
    WindowOptions wo;
    wo.width = o_.windowWidth;
    wo.height = o_.windowHeight;
    wo.fullscreen = o_.fullscreen;
#if defined(__EMSCRIPTEN__)
    // WebGL 2 is OpenGL ES 3.0: no desktop context to try first. The canvas takes the page's
    // size, at the render scale the page gives as its pixel ratio (tools/web/pre.js).
    wo.gl = GlFlavor::Es;
#endif
    std::string windowError;
    window_ = Window::Open(wo, &windowError);
    if (atlasBaker.joinable()) atlasBaker.join();
    if (fingerprinter.joinable()) fingerprinter.join();
    else assets = AssetsFingerprint();
    if (!window_) {
        // Why the game cannot start is said even under --quiet: the exit code alone tells nothing.
        LogError("window", windowError);
        if (o_.quiet) std::fprintf(stderr, "window: %s\n", windowError.c_str());
        return 1;
    }

    Prefs& prefs = save_->prefs();
    window_->SetLifecycleHandler([this, &prefs](AppLifecycle e) {
        if (e == AppLifecycle::WillEnterBackground || e == AppLifecycle::Terminating) {
            if (std::this_thread::get_id() == mainThread_) prefs.Flush();
            else flushRequested_ = true;
            recorder_.Flush();
        }
        if (e == AppLifecycle::DidEnterForeground) foreground_ = true;
        std::lock_guard lock(appMutex_);
        if (!app_) return;
        if (e == AppLifecycle::WillEnterBackground) {
            app_->ReportState(AppState::Background);
            recorder_.AppState(true);
        }
        if (e == AppLifecycle::DidEnterForeground) {
            app_->ReportState(AppState::Foreground);
            recorder_.AppState(false);
        }
    });
    // A browser tab reports only that it is hidden (and may then be ended): the same as a
    // phone's app going to the background.
    SetPageHandlers({[this, &prefs] {
                         prefs.Flush();
                         recorder_.Flush();
                         if (!app_) return;
                         app_->ReportState(AppState::Background);
                         recorder_.AppState(true);
                     },
                     [this] {
                         if (!app_) return;
                         app_->ReportState(AppState::Foreground);
                         recorder_.AppState(false);
                     }});

    AudioSubsystem::SetDefaultOutput(AudioOutput::Device);
    world_ = std::make_unique<World>();
    World& world = *world_;
    world.SetPrefs(&prefs);
    SyncScreen(world, *window_);
    render_ = world.GetSubsystem<RenderSubsystem>();
    input_ = world.GetSubsystem<Input>();
    if (render_) render_->UseBackend(CreateGlRenderBackend(&render_->fonts()));
    // The controllers' motors (the window's open controllers); the window outlives every use.
    if (input_) input_->SetRumbleBackend(&window_->rumble());
    Services& services = Services::Of(world);
    services.UseSystemBackends();
    // Every session is recorded: the services' answers through taps, the rest below.
    services.app().UseBackend(TapAppBackend(CreateSystemAppBackend(), recorder_));
    services.remote().UseBackend(TapRemoteBackend(CreateNetworkRemoteBackend(), recorder_, services.mainThread()));
    services.app().SetBugReportHandler([this] { return recorder_.SaveReport(); });
    {
        std::lock_guard lock(appMutex_);
        app_ = &services.app();
    }
    AutomationHooks::screenshot = [](World& w, const std::string& path) {
        RenderSubsystem* r = w.GetSubsystem<RenderSubsystem>();
        return r && r->RequestScreenshot(path);
    };

    std::string scene = o_.scene.empty() ? FirstScene() : o_.scene;
    recorder_.Start(HeaderOf(o_, scene, *window_, services, prefs, script_, assets));
    if (!world.LoadSceneNow(scene)) code_ = 1;
    frameSeconds_ = FramePacer::PeriodFor(world.time.targetFrameRate);
    return 0;
}

void WindowedRun::handleEvents(bool& quit) {
    World& world = *world_;
    Services& services = Services::Of(world);
    for (const InputEvent& e : events_.events()) {
        ForwardEvent(e, input_, recorder_);
        switch (e.type) {
            case InputEventType::KeyDown:
            case InputEventType::KeyUp:
                if (e.key == KeyCode::LeftAlt || e.key == KeyCode::RightAlt)
                    altHeld_ = e.type == InputEventType::KeyDown;
                if (e.type == InputEventType::KeyDown &&
                    (e.key == KeyCode::F11 || (e.key == KeyCode::Return && altHeld_)))
                    window_->SetFullscreen(!window_->fullscreen());
                break;
            case InputEventType::FocusLost:
                paused_ = true;
                altHeld_ = false;
                if (input_) input_->ReleaseAll();
                recorder_.ReleaseAll();
                save_->prefs().Flush();
                services.app().ReportState(AppState::Background);
                recorder_.AppState(true);
                break;
            case InputEventType::FocusGained:
                paused_ = false;
                pacer_.Reset();
                services.app().ReportState(AppState::Foreground);
                recorder_.AppState(false);
                break;
            case InputEventType::Resized:
                SyncScreen(world, *window_);
                recorder_.Screen(ScreenOf(*window_));
                break;
            case InputEventType::Quit: quit = true; break;
            default: break;
        }
    }
}

bool WindowedRun::Step() {
    const long long maxFrames = o_.frames >= 0 ? o_.frames : -1;
    if (maxFrames >= 0 && frames_ >= maxFrames) return false;
    World& world = *world_;
    Services& services = Services::Of(world);
    Prefs& prefs = save_->prefs();
    // Every flush is copied to the browser's storage as it happens (nothing elsewhere).
    struct SyncAfter {
        WindowedRun& run;
        ~SyncAfter() {
            const bool unsaved = run.save_->prefs().HasUnsavedChanges();
            if (run.unsaved_ && !unsaved) SyncSavedData();
            run.unsaved_ = unsaved;
        }
    } syncAfter{*this};

    events_.Clear();
    // The browser paces the page's frames itself and must never be kept waiting.
    if (paused_ && kHasThreads) window_->WaitEvents(events_, 100);
    else window_->PumpEvents(events_);
    bool quit = false;
    handleEvents(quit);
    if (flushRequested_.exchange(false)) prefs.Flush();
    if (quit || window_->quitRequested()) return false;
    if (foreground_.exchange(false) && !window_->hasCurrentContext() && render_) {
        // The system dropped the context while the app was away: rebuild everything.
        render_->backend().ReleaseResources(false);
        if (window_->RecreateContext()) render_->backend().CreateResources();
    }
    if (paused_) {
        // No frames run while paused: hand over what arrived (the background notice).
        services.mainThread().Drain();
        return true;
    }

    if (script_.hasScript()) {
        if (!script_.RunDue(world)) {
            scriptQuit_ = true;
            // A screenshot asked for just before the quit still gets its frame.
            if (render_) render_->RenderPendingScreenshots(world);
            return false;
        }
    }
    double realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    recorder_.Frame(static_cast<float>(frameSeconds_), realtime);
    world.Step(static_cast<float>(frameSeconds_), realtime);
    ++frames_;
    window_->SwapBuffers();
    if (first_) {
        gStartupMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        ReportFirstFrame(o_, gStartupMs.load());
        NotifyFirstFrame();
        first_ = false;
    }
    save_->AfterFrame(world);
    if (services.app().quitRequested()) return false;  // the game quit: save and close as on any exit
    if (o_.seconds >= 0 && world.time.unscaledTime >= o_.seconds) return false;
    // When vsync already holds frames to the display and the game wants at least that
    // rate, a second wait would only make frames miss their vblank. In the browser the
    // page's animation frames are that vsync.
    const int rate = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : FramePacer::kDefaultRate;
    const int display = window_->refreshRate();
    if (!kHasThreads || (window_->vsyncActive() && display > 0 && rate >= display - 1)) frameSeconds_ = pacer_.Measure();
    else frameSeconds_ = pacer_.Wait(world.time.targetFrameRate);
    return true;
}

int WindowedRun::Finish() {
    AutomationHooks::screenshot = nullptr;
    bool shotsFailed = false;
    if (world_) {
        Services::Of(*world_).app().SetBugReportHandler(nullptr);
        if (render_ && render_->failedScreenshots() > 0) {
            LogError("render", std::to_string(render_->failedScreenshots()) + " screenshots could not be written");
            shotsFailed = true;
        }
    }
    {
        std::lock_guard lock(appMutex_);
        app_ = nullptr;
    }
    SetPageHandlers({});
    world_.reset();
    recorder_.Finish(scriptQuit_);
    ReportSoundTotals(o_);
    window_->SetLifecycleHandler(nullptr);  // it refers to this run
    int saved = save_->Close();
    SyncSavedData();
    int written = script_.Close();
    if (!written && shotsFailed) written = 3;
    return code_ ? code_ : saved ? saved : written;
}

#if defined(__EMSCRIPTEN__)
// The page's per-frame callback. When the run ends (the game quit, or --frames ran out) the
// loop stops and the page keeps its last frame.
void BrowserFrame(void* arg) {
    auto* run = static_cast<WindowedRun*>(arg);
    if (run->Step()) return;
    emscripten_cancel_main_loop();
    const int code = run->Finish();
    delete run;
    if (code != 0) LogErrorf("app", "the game ended with code %d", code);
}
#endif

}  // namespace

double LastStartupMilliseconds() { return gStartupMs.load(); }

int RunWindowed(const Options& o) {
    auto run = std::make_unique<WindowedRun>(o);
    if (int code = run->Start()) return code;
#if defined(__EMSCRIPTEN__)
    // The browser runs the frames from here on; main() returns at once and the page lives on.
    emscripten_set_main_loop_arg(&BrowserFrame, run.release(), 0, false);
    return 0;
#else
    while (run->Step()) {
    }
    return run->Finish();
#endif
}

}  // namespace engine
