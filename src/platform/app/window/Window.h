#pragma once
// The game's window and its OpenGL context, on SDL2. Nothing of SDL is visible here.
//
// Under SDL_VIDEODRIVER=offscreen the window is invisible but the context is real (Mesa), which
// is how tests and CI take screenshots; Xvfb works too. Only when asked for, though: with no
// display and no driver named, opening fails instead of falling back to an invisible window.
//
// @warning One Window at a time per process: SDL's video subsystem is process-wide.

#include <functional>
#include <memory>
#include <string>

#include "platform/app/window/InputEvents.h"
#include "platform/input/Rumble.h"

namespace engine {

enum class GlFlavor { Desktop, Es };  // OpenGL 3.3 core, or OpenGL ES 3.0 as on phones

struct WindowOptions {
    std::string title = "Freeze Brawl";
    int width = 1280, height = 720;   // window size in screen units
    bool fullscreen = false;
    bool resizable = true;
    bool highDpi = true;              // ask for a full-resolution drawable on high-density screens
    bool vsync = true;
    GlFlavor gl = GlFlavor::Desktop;  // the other flavour is tried when this one fails
};

// The phone-style life cycle, as SDL reports it. WillEnterBackground and Terminating are the
// last safe moments to save.
enum class AppLifecycle { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground,
                          Terminating, LowMemory };

class Window {
public:
    // Opens the window and makes its context current. Null on failure, with the reason in
    // *error (one line, meant for the person who started the program).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window unit (2 on a typical high-density screen).
    float pixelScale() const;
    float dpi() const;
    GlFlavor flavor() const { return flavor_; }

    void SwapBuffers();
    // True when swapping waits for the display (vsync on and honoured).
    bool vsyncActive() const;
    // The display's refresh rate in Hz; 0 when unknown (offscreen).
    int refreshRate() const;
    bool fullscreen() const;
    void SetFullscreen(bool on);

    // The open game controllers' motors, for the Input service. Lives as long as the window.
    RumbleBackend& rumble();

    // Drains SDL's queue into `out` (appending). Also tracks focus and quit.
    void PumpEvents(InputEventQueue& out);
    // Like PumpEvents, but first waits up to `timeoutMs` for an event (idle while paused).
    void WaitEvents(InputEventQueue& out, int timeoutMs);
    bool quitRequested() const { return quit_; }
    bool hasFocus() const { return focused_; }

    // Called from inside SDL's event watch, as the system delivers the event: on phones that can
    // be another thread, and the app may be suspended right after it returns. Keep it short.
    void SetLifecycleHandler(std::function<void(AppLifecycle)> handler);

    // Destroys the GL context and makes a new one (what a lost context needs). Everything the
    // old context held is gone: the renderer must release its handles first (without GL calls)
    // and rebuild after. False (logged) when no new context could be made.
    bool RecreateContext();
    // False when the system took the context away (phones, after the app was in the background).
    bool hasCurrentContext() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlFlavor flavor_ = GlFlavor::Desktop;
    bool quit_ = false;
    bool focused_ = true;
};

}  // namespace engine
