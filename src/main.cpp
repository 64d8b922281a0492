// freezebrawl: the game in a window, or headless for tests, automation and benchmarks.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/audio/PlaySoundTool.h"
#include "platform/app/window/WindowedRunner.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "freezebrawl: %s\n%s", error.c_str(), engine::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(engine::UsageText(), stdout);
        return 0;
    }
    // The order of these tests decides which mode runs when several are requested: help, asset
    // check, sound, replay, headless, and the window when none of them applies. Each mode's result
    // becomes the exit code; bad options give 2.
    if (options->checkAssets) return engine::RunAssetCheck(*options);
    if (!options->playSound.empty()) {
        engine::PrepareRun(*options);
        // The word "list" is passed on as an empty sound name.
        return engine::PlaySoundTool(options->playSound == "list" ? "" : options->playSound);
    }
    if (!options->replayPath.empty()) return engine::RunReplay(*options);
    if (options->headless) return engine::RunHeadless(*options);
    return engine::RunWindowed(*options);
}
