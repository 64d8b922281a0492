/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the engine's input
 * events. Window::Open starts video, tries the requested GL flavour and then the other, and puts
 * what must be released into Impl, whose destructor does so. PumpEvents drains SDL's queue into
 * the caller's InputEventQueue, with mouse and fingers sharing one table of slots for their ids.
 * Lifecycle changes also take a shorter path: an event watch calls the handler as SDL raises the
 * event, before anyone polls for it.
 */
#include "platform/app/window/Window.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app/window/SdlKeys.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// InputEvent keeps only a string_view of these names, so they must live as long as the program.
constexpr const char* kAxisX = "Joypad Left-Right";
constexpr const char* kAxisY = "Joypad Up-Down";
// A share of the stick's full travel; smaller values count as centred.
constexpr float kDeadZone = 0.15f;

// Must run before the window is created, because SDL picks the window's pixel format from these
// attributes. The reset keeps settings of an earlier attempt from leaking into the next flavour.
void SetGlAttributes(GlFlavor flavor) {
    SDL_GL_ResetAttributes();
    if (flavor == GlFlavor::Desktop) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

const char* FlavorName(GlFlavor f) { return f == GlFlavor::Desktop ? "OpenGL 3.3 core" : "OpenGL ES 3.0"; }

constexpr const char* kNoDisplay =
    "no display found (the game window needs an X11 or Wayland desktop); run with --headless, "
    "or set SDL_VIDEODRIVER=offscreen for an invisible window";

// Drivers that show nothing a person can see. SDL falls back to "offscreen" by itself when no
// display answers, which would leave the player with an invisible window burning the CPU.
bool IsInvisibleDriver(const char* name) {
    return name && (SDL_strcasecmp(name, "offscreen") == 0 || SDL_strcasecmp(name, "dummy") == 0 ||
                    SDL_strcasecmp(name, "evdev") == 0);
}

// The drivers to try when nobody named one: every driver built into SDL that shows a window,
// in SDL's own order. Wayland is left out when its socket cannot be found at all (libwayland
// would only print a complaint about XDG_RUNTIME_DIR on the way to failing).
std::string VisibleDrivers() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* socket = SDL_getenv("WAYLAND_DISPLAY");
    // An absolute WAYLAND_DISPLAY is a full socket path and needs no runtime folder. A bare name
    // such as wayland-0 is looked up inside XDG_RUNTIME_DIR, so without that folder it leads
    // nowhere.
    const bool waylandReachable = (runtime && *runtime) || (socket && socket[0] == '/');
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || IsInvisibleDriver(name)) continue;
        if (SDL_strcasecmp(name, "wayland") == 0 && !waylandReachable) continue;
        // The hint takes a comma-separated list, which SDL tries from left to right.
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

// Starts SDL's video: the driver the user named (SDL_VIDEODRIVER), else the first visible one
// that finds a display. Fills `error` when there is none.
bool StartVideo(std::string& error) {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the environment variable included
    const bool asked = named && *named;
    if (!asked) {
        const std::string drivers = VisibleDrivers();
        // An empty hint would leave the choice to SDL, which could then settle on an invisible
        // driver.
        if (drivers.empty()) {
            error = kNoDisplay;
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Takes our own list out of the hint again. If it stayed, a later call would read it as the
    // user's choice and skip the checks made for the automatic one.
    if (!asked) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        // SDL's own reason helps only someone who named a driver; otherwise the advice about
        // displays is given.
        error = asked ? std::string("cannot start SDL video: ") + SDL_GetError() : kNoDisplay;
        return false;
    }
    if (!asked && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // Undoes the successful start above, since the caller treats false as video not running.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = kNoDisplay;
        return false;
    }
    return true;
}

}  // namespace

// Every connected controller rumbles; one that cannot (no motors, a driver without support)
// is skipped.
class ControllerRumble : public RumbleBackend {
public:
    // Keeps a reference to the window's list, so controllers plugged in or removed later are taken
    // into account.
    explicit ControllerRumble(const std::vector<SDL_GameController*>& controllers) : controllers_(controllers) {}
    bool Rumble(const RumbleRequest& r) override {
        // Maps a strength of 0..1 to SDL's 16-bit range: 1 gives 65535, and 0.5 gives 32767 after
        // truncation.
        const auto motor = [](float v) { return static_cast<Uint16>(v * 65535.0f); };
        const auto ms = static_cast<Uint32>(r.seconds * 1000.0f);
        // True if at least one controller accepted. In the loop the call stands to the left of `||
        // any`; the other way round, the first success would keep the remaining controllers from
        // being asked.
        bool any = false;
        for (SDL_GameController* c : controllers_)
            any = SDL_GameControllerRumble(c, motor(r.lowFrequency), motor(r.highFrequency), ms) == 0 || any;
        return any;
    }

private:
    const std::vector<SDL_GameController*>& controllers_;
};

// Owns the SDL objects. It can be destroyed half built: a failed Open leaves window and context
// null, and the destructor skips them.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The setting asked for, not the one obtained; RecreateContext applies it again to the new
    // context.
    bool vsync = true;
    std::function<void(AppLifecycle)> lifecycle;
    // Declared before rumble, which refers to it, so it is built first and destroyed last.
    std::vector<SDL_GameController*> controllers;
    ControllerRumble rumble{controllers};
    // The last values reported, x then y, shared by all controllers; PumpEvents compares against
    // them to send changes only.
    float axis[2] = {0, 0};

    // Pointer slots: index = finger id given to the engine.
    struct Slot {
        bool used = false;
        bool mouse = false;
        // SDL's own id, compared for touches only; the mouse has a single slot and its value here
        // is ignored.
        SDL_FingerID finger = 0;
    };
    // Never shrinks, because an index is a finger id in use: removing an entry would renumber the
    // fingers after it.
    std::vector<Slot> slots;

    ~Impl() {
        // First, because the watch holds a pointer to this object and an event could still arrive
        // during the steps below. The context then goes before its window, and SDL itself last.
        if (window) SDL_DelEventWatch(&Impl::Watch, this);
        for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    // SDL calls this while the event is being added to its queue, on the thread that adds it, so
    // the handler may run outside the main thread. The result of a watch is ignored by SDL.
    static int SDLCALL Watch(void* self, SDL_Event* e) {
        auto* impl = static_cast<Impl*>(self);
        if (!impl->lifecycle) return 0;
        switch (e->type) {
            case SDL_APP_WILLENTERBACKGROUND: impl->lifecycle(AppLifecycle::WillEnterBackground); break;
            case SDL_APP_DIDENTERBACKGROUND: impl->lifecycle(AppLifecycle::DidEnterBackground); break;
            case SDL_APP_WILLENTERFOREGROUND: impl->lifecycle(AppLifecycle::WillEnterForeground); break;
            case SDL_APP_DIDENTERFOREGROUND: impl->lifecycle(AppLifecycle::DidEnterForeground); break;
            case SDL_APP_TERMINATING: impl->lifecycle(AppLifecycle::Terminating); break;
            case SDL_APP_LOWMEMORY: impl->lifecycle(AppLifecycle::LowMemory); break;
            default: break;
        }
        return 0;
    }

    // Takes the lowest free slot, so ids stay small. With fingers A and B on 0 and 1, lifting A
    // and landing C gives C the 0 while B keeps 1.
    int Acquire(bool mouse, SDL_FingerID finger) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].used) {
                slots[i] = {true, mouse, finger};
                return static_cast<int>(i);
            }
        slots.push_back({true, mouse, finger});
        return static_cast<int>(slots.size() - 1);
    }
    // Returns -1 for a pointer that is not down, which callers use to drop its moves and releases.
    int Find(bool mouse, SDL_FingerID finger) const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].used && slots[i].mouse == mouse && (mouse || slots[i].finger == finger))
                return static_cast<int>(i);
        return -1;
    }

    Vector2 DrawableSize() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Window units (mouse) to drawable pixels with Y up.
    Vector2 FromWindow(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        Vector2 d = DrawableSize();
        // The two sizes differ on high-density displays. With an 800x600 window and a 1600x1200
        // drawable the scale is 2, and the mouse at (10, 20) becomes (21, 1159); the added half
        // aims at the middle of the unit. A window of size zero gets scale 1 instead of a division
        // by zero.
        float sx = ww > 0 ? d.x / ww : 1.0f, sy = wh > 0 ? d.y / wh : 1.0f;
        return {(static_cast<float>(x) + 0.5f) * sx, d.y - (static_cast<float>(y) + 0.5f) * sy};
    }
    // Normalised touch coordinates to drawable pixels with Y up.
    Vector2 FromTouch(float x, float y) const {
        Vector2 d = DrawableSize();
        // SDL's touch origin is the top left. On a 1600x1200 drawable (0.25, 0.25) becomes (400,
        // 900).
        return {x * d.x, (1.0f - y) * d.y};
    }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string* error) {
    // The reason goes to the caller if it passed a place for it, and to the log otherwise, never
    // to both.
    auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        else LogError("window", reason);
        return nullptr;
    };
    // A finger must never also arrive as a mouse click, nor the mouse as a touch: the window
    // turns the mouse into a finger itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The hint says "disabled", so the option is inverted.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, o.highDpi ? "0" : "1");
    // A landscape game: on phones and tablets the window keeps to the two landscape turns and
    // never rotates to portrait (desktops ignore the hint; a tall desktop window is left to the
    // UI's fit, see Canvas::expandToFit).
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (std::string reason; !StartVideo(reason)) return fail(reason);
    // Not a reason to give up: the game can still be played with keyboard, mouse or touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogWarningf("window", "game controllers unavailable: %s", SDL_GetError());

    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    Impl& impl = *w->impl_;
    impl.vsync = o.vsync;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The requested flavour first, then the other: asking for Es gives Es, Desktop.
    const GlFlavor order[2] = {o.gl, o.gl == GlFlavor::Desktop ? GlFlavor::Es : GlFlavor::Desktop};
    for (GlFlavor flavor : order) {
        SetGlAttributes(flavor);
        // Sizes below 1 are raised to 1.
        impl.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(o.width, 1), std::max(o.height, 1), flags);
        if (!impl.window) {
            LogWarningf("window", "cannot open a window for %s: %s", FlavorName(flavor), SDL_GetError());
            continue;
        }
        impl.context = SDL_GL_CreateContext(impl.window);
        if (impl.context) {
            // Records the flavour that worked, which may not be the one requested; RecreateContext
            // relies on it.
            w->flavor_ = flavor;
            break;
        }
        LogWarningf("window", "no %s context: %s", FlavorName(flavor), SDL_GetError());
        // The window was made with this flavour's attributes, so the next attempt needs a new one.
        // The null then tells Impl's destructor that there is nothing to destroy.
        SDL_DestroyWindow(impl.window);
        impl.window = nullptr;
    }
    if (!impl.context) return fail("no OpenGL context could be created");  // Impl's destructor shuts SDL down
    SDL_GL_MakeCurrent(impl.window, impl.context);
    // If the driver refuses vsync, it is switched off explicitly. vsyncActive asks SDL for the
    // interval and so shows the outcome.
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync) SDL_GL_SetSwapInterval(0);
    // Only once nothing can fail any more. Impl lives on the heap, so its address stays valid when
    // the returned pointer is moved; the destructor must pass the same pair to remove the watch.
    SDL_AddEventWatch(&Impl::Watch, &impl);
    return w;
}

// Defaulted here because destroying impl_ needs the complete Impl type.
Window::~Window() = default;

RumbleBackend& Window::rumble() { return impl_->rumble; }

int Window::drawableWidth() const { return static_cast<int>(impl_->DrawableSize().x); }
int Window::drawableHeight() const { return static_cast<int>(impl_->DrawableSize().y); }

// Drawable pixels per window unit: 1600 pixels across an 800-unit window give 2.
float Window::pixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    return ww > 0 ? impl_->DrawableSize().x / static_cast<float>(ww) : 1.0f;
}

float Window::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    // When the display reports no density, 96 per inch is assumed and scaled: a pixel scale of 2
    // gives 192.
    return 96.0f * pixelScale();
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl_->window); }

bool Window::vsyncActive() const { return SDL_GL_GetSwapInterval() != 0; }

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    // 0 means unknown; SDL also uses 0 for a display that does not state its rate.
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        LogWarningf("window", "cannot change full screen: %s", SDL_GetError());
}

// Replaces the handler that Impl::Watch calls; an empty one makes the watch ignore events.
void Window::SetLifecycleHandler(std::function<void(AppLifecycle)> handler) { impl_->lifecycle = std::move(handler); }

// Everything created in the old context, such as textures and buffers, is gone afterwards and must
// be made again by the caller.
bool Window::RecreateContext() {
    Impl& impl = *impl_;
    if (impl.context) SDL_GL_DeleteContext(impl.context);
    // The window is kept, so the new context must be of the flavour that window was made for.
    SetGlAttributes(flavor_);
    impl.context = SDL_GL_CreateContext(impl.window);
    // The context is now null, so hasCurrentContext answers false and the destructor does not
    // delete the old one twice.
    if (!impl.context) {
        LogErrorf("window", "cannot recreate the OpenGL context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(impl.window, impl.context);
    if (SDL_GL_SetSwapInterval(impl.vsync ? 1 : 0) != 0 && impl.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

bool Window::hasCurrentContext() const {
    return impl_->context && SDL_GL_GetCurrentContext() == impl_->context;
}

void Window::WaitEvents(InputEventQueue& out, int timeoutMs) {
    // With a null event SDL leaves what it found in the queue, so PumpEvents still sees it. A
    // negative timeout becomes 0, which checks without waiting. On a timeout `out` is untouched.
    if (SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0))) PumpEvents(out);
}

// Appends to `out` without clearing it, so the caller empties the queue between frames. Runs until
// SDL has no more events.
void Window::PumpEvents(InputEventQueue& out) {
    Impl& impl = *impl_;
    auto pointer = [&](InputEventType type, int finger, Vector2 pos) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = pos;
        out.Push(e);
    };
    auto simple = [&](InputEventType type) {
        InputEvent e;
        e.type = type;
        out.Push(e);
    };
    auto axis = [&](int index, float value) {
        // A raw 4000 is about 0.12 and becomes 0; a raw 6000 is about 0.18 and passes unchanged,
        // as values beyond the dead zone are not rescaled.
        value = std::fabs(value) < kDeadZone ? 0.0f : Mathf::Clamp(value, -1.0f, 1.0f);
        // A stick trembling near its centre stays at 0 and sends nothing.
        if (value == impl.axis[index]) return;
        impl.axis[index] = value;
        InputEvent e;
        e.type = InputEventType::Axis;
        e.axis = index == 0 ? kAxisX : kAxisY;
        e.value = value;
        out.Push(e);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                simple(InputEventType::Quit);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    focused_ = false;
                    // Fingers and buttons held when focus goes will never see their release.
                    for (size_t i = 0; i < impl.slots.size(); ++i)
                        if (impl.slots[i].used) {
                            pointer(InputEventType::PointerCancel, static_cast<int>(i), {});
                            // Frees the id, so a release that does arrive later finds no slot and
                            // is dropped. That pointer counts again only after a new press.
                            impl.slots[i].used = false;
                        }
                    // Sent after the cancels, so whoever reads the queue in order has no pointer
                    // left down when focus goes.
                    simple(InputEventType::FocusLost);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                    simple(InputEventType::FocusGained);
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    InputEvent e;
                    e.type = InputEventType::Resized;
                    // Asked from the window, because the numbers in SDL's event are window units,
                    // not drawable pixels.
                    e.width = drawableWidth();
                    e.height = drawableHeight();
                    out.Push(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                    simple(InputEventType::Quit);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button acts as a finger, and mouse events that SDL made from a
                // touch are ignored, since that touch arrives by itself.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                // A second press without a release between them does not take another slot.
                if (impl.Find(true, 0) < 0)
                    pointer(InputEventType::PointerDown, impl.Acquire(true, 0), impl.FromWindow(ev.button.x, ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                // The mouse has a slot only while its button is held, so plain hovering is not
                // reported.
                if (int id = impl.Find(true, 0); id >= 0)
                    pointer(InputEventType::PointerMove, id, impl.FromWindow(ev.motion.x, ev.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                if (int id = impl.Find(true, 0); id >= 0) {
                    pointer(InputEventType::PointerUp, id, impl.FromWindow(ev.button.x, ev.button.y));
                    // Freed after the release is queued, so the next press may reuse the id.
                    impl.slots[static_cast<size_t>(id)].used = false;
                }
                break;
            case SDL_FINGERDOWN:
                if (impl.Find(false, ev.tfinger.fingerId) < 0)
                    pointer(InputEventType::PointerDown, impl.Acquire(false, ev.tfinger.fingerId),
                            impl.FromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (int id = impl.Find(false, ev.tfinger.fingerId); id >= 0)
                    pointer(InputEventType::PointerMove, id, impl.FromTouch(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (int id = impl.Find(false, ev.tfinger.fingerId); id >= 0) {
                    pointer(InputEventType::PointerUp, id, impl.FromTouch(ev.tfinger.x, ev.tfinger.y));
                    impl.slots[static_cast<size_t>(id)].used = false;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys repeat in SDL; dropping the repeats leaves one KeyDown for each press.
                if (ev.key.repeat) break;
                KeyCode k = KeyFromSdl(ev.key.keysym.sym);
                if (k == KeyCode::None) break;
                InputEvent e;
                e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                e.key = k;
                out.Push(e);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, as SDL_GameControllerOpen expects; in the
                // removal event below it is an instance id, hence the comparison through the
                // joystick.
                if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) impl.controllers.push_back(c);
                else LogWarningf("window", "cannot open game controller: %s", SDL_GetError());
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = impl.controllers.begin(); it != impl.controllers.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == ev.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        impl.controllers.erase(it);
                        // Needed after erase, which invalidates the iterator the loop would
                        // advance.
                        break;
                    }
                // A controller unplugged with its stick pushed never reports the return to centre.
                // Without these two calls the last direction would stay in force.
                axis(0, 0.0f);
                axis(1, 0.0f);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                KeyCode k = KeyFromSdlButton(ev.cbutton.button);
                // Buttons without a KeyCode are dropped; the others go out as key events, just
                // like the keyboard's.
                if (k == KeyCode::None) break;
                InputEvent e;
                e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                e.key = k;
                out.Push(e);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // The raw range is -32768..32767, so the lowest value lands just below -1 and is
                // clamped in axis. A stick half way up reads -16384, which gives about -0.5 and is
                // reported as 0.5.
                float v = static_cast<float>(ev.caxis.value) / 32767.0f;
                // SDL's stick Y grows downwards; the engine's "up" axis is positive upwards.
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axis(0, v);
                else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) axis(1, -v);
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine
