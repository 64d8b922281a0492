#pragma once
// What the app control service asks of the system. Two exist: the system one (SDL: hands URLs
// to the system browser or store; the windowed runner installs it) and the recording stand-in
// (headless runs and tests: remembers what it was asked, ends nothing by itself).
//
// Every call comes from the main thread, after AppControl has checked its input: OpenUrl only
// ever receives an https: or mailto: address that the build's configuration lists.

#include <memory>
#include <string>

namespace engine {

class AppBackend {
public:
    virtual ~AppBackend() = default;

    virtual const char* Name() const = 0;
    // Hands the address to the system. False (logged) when the system cannot open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The game asked to quit. True: the run ends after the current frame, with the usual save
    // at exit. False: the request is only recorded (a stand-in holding quits for a script).
    virtual bool Quit() = 0;
};

// The system backend (SdlAppBackend.cpp).
std::unique_ptr<AppBackend> CreateSystemAppBackend();

}  // namespace engine
