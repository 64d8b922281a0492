#include "platform/app/window/WindowedRunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "platform/app/Automation.h"
#include "platform/app/RunSession.h"
#include "platform/app/Runner.h"
#include "platform/app/web/WebPage.h"
#include "platform/app/window/FramePacer.h"
#include "platform/app/window/Window.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/RenderSubsystem.h"
#include "platform/services/Services.h"
#include "platform/core/Threads.h"
#include "platform/store/Prefs.h"

namespace engine {
namespace {

std::atomic<double> gStartupMs{-1.0};

void ForwardEvent(const InputEvent& e, Input* input) {
    if (!input) return;
    switch (e.type) {
        case InputEventType::PointerDown: input->QueuePointer(e.finger, TouchPhase::Began, e.position); break;
        case InputEventType::PointerMove: input->QueuePointer(e.finger, TouchPhase::Moved, e.position); break;
        case InputEventType::PointerUp: input->QueuePointer(e.finger, TouchPhase::Ended, e.position); break;
        case InputEventType::PointerCancel: input->QueuePointer(e.finger, TouchPhase::Canceled, e.position); break;
        case InputEventType::KeyDown: input->QueueKey(e.key, true); break;
        case InputEventType::KeyUp: input->QueueKey(e.key, false); break;
        case InputEventType::Axis: input->QueueAxis(e.axis, e.value); break;
        default: break;
    }
}

void SyncScreen(World& world, const Window& window) {
    world.screen.width = std::max(window.drawableWidth(), 1);
    world.screen.height = std::max(window.drawableHeight(), 1);
    world.screen.dpi = window.dpi();
    world.screen.fullScreen = window.fullscreen();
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
    ScriptSession script_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SaveData> save_;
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
    bool paused_ = false, altHeld_ = false, first_ = true, unsaved_ = false;
    double frameSeconds_ = 0;
    long long frames_ = 0;
    int code_ = 0;
};

int WindowedRun::Start() {
    PrepareRun(o_);
    if (int fault = script_.Open(o_)) return fault;

    // The glyph atlas takes a while to bake; let it do so while SDL and the context start.
    std::thread atlasBaker;
    if constexpr (kHasThreads) atlasBaker = std::thread([] { DefaultAtlas(); });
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
    if (!window_) {
        // Why the game cannot start is said even under --quiet: the exit code alone tells nothing.
        LogError("window", windowError);
        if (o_.quiet) std::fprintf(stderr, "window: %s\n", windowError.c_str());
        return 1;
    }

    save_ = std::make_unique<SaveData>(o_);
    Prefs& prefs = save_->prefs();
    window_->SetLifecycleHandler([this, &prefs](AppLifecycle e) {
        if (e == AppLifecycle::WillEnterBackground || e == AppLifecycle::Terminating) {
            if (std::this_thread::get_id() == mainThread_) prefs.Flush();
            else flushRequested_ = true;
        }
        if (e == AppLifecycle::DidEnterForeground) foreground_ = true;
        std::lock_guard lock(appMutex_);
        if (!app_) return;
        if (e == AppLifecycle::WillEnterBackground) app_->ReportState(AppState::Background);
        if (e == AppLifecycle::DidEnterForeground) app_->ReportState(AppState::Foreground);
    });
    // A browser tab reports only that it is hidden (and may then be ended): the same as a
    // phone's app going to the background.
    SetPageHandlers({[this, &prefs] {
                         prefs.Flush();
                         if (app_) app_->ReportState(AppState::Background);
                     },
                     [this] {
                         if (app_) app_->ReportState(AppState::Foreground);
                     }});

    AudioSubsystem::SetDefaultOutput(AudioOutput::Device);
    world_ = std::make_unique<World>();
    World& world = *world_;
    world.SetPrefs(&prefs);
    SyncScreen(world, *window_);
    render_ = world.GetSubsystem<RenderSubsystem>();
    input_ = world.GetSubsystem<Input>();
    if (render_) render_->UseBackend(CreateGlRenderBackend(&render_->fonts()));
    Services& services = Services::Of(world);
    services.UseSystemBackends();
    {
        std::lock_guard lock(appMutex_);
        app_ = &services.app();
    }
    AutomationHooks::screenshot = [](World& w, const std::string& path) {
        RenderSubsystem* r = w.GetSubsystem<RenderSubsystem>();
        return r && r->RequestScreenshot(path);
    };

    std::string scene = o_.scene.empty() ? FirstScene() : o_.scene;
    if (!world.LoadSceneNow(scene)) code_ = 1;
    frameSeconds_ = FramePacer::PeriodFor(world.time.targetFrameRate);
    return 0;
}

void WindowedRun::handleEvents(bool& quit) {
    World& world = *world_;
    Services& services = Services::Of(world);
    for (const InputEvent& e : events_.events()) {
        ForwardEvent(e, input_);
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
                save_->prefs().Flush();
                services.app().ReportState(AppState::Background);
                break;
            case InputEventType::FocusGained:
                paused_ = false;
                pacer_.Reset();
                services.app().ReportState(AppState::Foreground);
                break;
            case InputEventType::Resized: SyncScreen(world, *window_); break;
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
            // A screenshot asked for just before the quit still gets its frame.
            if (render_) render_->RenderPendingScreenshots(world);
            return false;
        }
    }
    double realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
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
    {
        std::lock_guard lock(appMutex_);
        app_ = nullptr;
    }
    SetPageHandlers({});
    world_.reset();
    ReportSoundTotals(o_);
    window_->SetLifecycleHandler(nullptr);  // it refers to this run
    int saved = save_->Close();
    SyncSavedData();
    int written = script_.Close();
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
