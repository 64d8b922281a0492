// The system side of app control, on SDL. The only file of the services that includes SDL.
//
// SDL_OpenURL needs no initialised subsystem: on desktop Linux it starts xdg-open in a child
// process and returns once that child has been started; on phones it asks the system's
// activity. Quitting needs nothing from SDL: the runner's loop ends and the runner shuts SDL
// down as on any other exit.

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/services/AppBackend.h"

namespace engine {
namespace {

class SdlAppBackend : public AppBackend {
public:
    const char* Name() const override { return "system"; }

    bool OpenUrl(const std::string& url) override {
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
