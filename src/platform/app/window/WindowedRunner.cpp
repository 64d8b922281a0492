#include "platform/app/window/WindowedRunner.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/app/Automation.h"
#include "platform/app/RunSession.h"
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

}  // namespace

double LastStartupMilliseconds() { return gStartupMs.load(); }

int RunWindowed(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    PrepareRun(o);
    ScriptSession script;
    if (int fault = script.Open(o)) return fault;

    // The glyph atlas takes a while to bake; let it do so while SDL and the context start.
    std::thread atlasBaker([] { DefaultAtlas(); });
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    std::string windowError;
    std::unique_ptr<Window> window = Window::Open(wo, &windowError);
    atlasBaker.join();
    if (!window) {
        // Why the game cannot start is said even under --quiet: the exit code alone tells nothing.
        LogError("window", windowError);
        if (o.quiet) std::fprintf(stderr, "window: %s\n", windowError.c_str());
        return 1;
    }

    SaveData save(o);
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
    window->SetLifecycleHandler([&prefs, &foreground, &flushRequested, mainThread, &appMutex, &app](AppLifecycle e) {
        if (e == AppLifecycle::WillEnterBackground || e == AppLifecycle::Terminating) {
            if (std::this_thread::get_id() == mainThread) prefs.Flush();
            else flushRequested = true;
        }
        if (e == AppLifecycle::DidEnterForeground) foreground = true;
        std::lock_guard lock(appMutex);
        if (!app) return;
        if (e == AppLifecycle::WillEnterBackground) app->ReportState(AppState::Background);
        if (e == AppLifecycle::DidEnterForeground) app->ReportState(AppState::Foreground);
    });

    AudioSubsystem::SetDefaultOutput(AudioOutput::Device);
    int code = 0;
    {
        World world;
        world.SetPrefs(&save.prefs());
        SyncScreen(world, *window);
        RenderSubsystem* render = world.GetSubsystem<RenderSubsystem>();
        Input* input = world.GetSubsystem<Input>();
        if (render) render->UseBackend(CreateGlRenderBackend(&render->fonts()));
        if (input) input->SetRumbleBackend(&window->rumble());
        Services& services = Services::Of(world);
        services.UseSystemBackends();
        {
            std::lock_guard lock(appMutex);
            app = &services.app();
        }
        AutomationHooks::screenshot = [](World& w, const std::string& path) {
            RenderSubsystem* r = w.GetSubsystem<RenderSubsystem>();
            return r && r->RequestScreenshot(path);
        };

        std::string scene = o.scene.empty() ? FirstScene() : o.scene;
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
                ForwardEvent(e, input);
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
                        prefs.Flush();
                        services.app().ReportState(AppState::Background);
                        break;
                    case InputEventType::FocusGained:
                        paused = false;
                        pacer.Reset();
                        services.app().ReportState(AppState::Foreground);
                        break;
                    case InputEventType::Resized: SyncScreen(world, *window); break;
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
                    // A screenshot asked for just before the quit still gets its frame.
                    if (render) render->RenderPendingScreenshots(world);
                    break;
                }
            }
            double realtime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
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
        std::lock_guard lock(appMutex);
        app = nullptr;
    }
    ReportSoundTotals(o);
    window->SetLifecycleHandler(nullptr);  // it refers to locals of this function
    int saved = save.Close();
    int written = script.Close();
    return code ? code : saved ? saved : written;
}

}  // namespace engine
