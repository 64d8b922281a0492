// The system side of app control, on SDL. The only file of the services that includes SDL.
//
// SDL_OpenURL needs no initialised subsystem: on desktop Linux it starts xdg-open in a child
// process and returns once that child has been started; on phones it asks the system's
// activity; in the browser it is a new tab by window.open (below), which this page's scripts
// can neither reach nor be reached from. Quitting needs nothing from SDL: the runner's loop ends and the runner shuts SDL
// down as on any other exit.

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/services/AppBackend.h"

namespace engine {
namespace {

class SdlAppBackend : public AppBackend {
public:
    const char* Name() const override { return "system"; }

    bool OpenUrl(const std::string& url) override {
#if defined(__EMSCRIPTEN__)
        // noopener: the opened page gets no handle on the game's. A browser that blocks the
        // tab (a pop-up blocker, no recent tap) returns nothing, whatever noopener says.
        const int opened = EM_ASM_INT({
            try {
                window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
                return 1;
            } catch (e) {
                return 0;
            }
        }, url.c_str());
        if (!opened) {
            LogWarning("services", "the browser could not open " + url);
            return false;
        }
        return true;
#endif
        if (SDL_OpenURL(url.c_str()) != 0) {
            LogWarning("services", "the system could not open " + url + ": " + SDL_GetError());
            return false;
        }
        return true;
    }

    bool Quit() override { return true; }
};

}  // namespace

std::unique_ptr<AppBackend> CreateSystemAppBackend() { return std::make_unique<SdlAppBackend>(); }

}  // namespace engine
