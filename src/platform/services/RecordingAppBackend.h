#pragma once
// The app control stand-in of headless runs and tests: keeps the addresses it was handed (the
// latest kHistory at least, all of them counted) and counts quit requests. A quit ends the run unless `holdQuit` is set (the automation command
// "hold_quit"), so a script can press the game's quit button and still dump what happened.

#include <string>
#include <vector>

#include "platform/services/AppBackend.h"

namespace engine {

class RecordingAppBackend : public AppBackend {
public:
    const char* Name() const override { return "recording"; }
    bool OpenUrl(const std::string& url) override;
    bool Quit() override;

    static constexpr size_t kHistory = 256;

    std::vector<std::string> opened;  // in the order handed over
    long long openedTotal = 0;        // every address handed over, kept or not
    int quits = 0;
    bool holdQuit = false;
    bool openSucceeds = true;  // false: act as a system without a browser
};

}  // namespace engine
