#pragma once
// Command line of freezebrawl. The game itself reads no configuration; these options choose how
// the program runs (window or headless, which scene, where the save data lives, ...).

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
    bool headless = false;
    bool checkAssets = false;
    std::string playSound;      // --play-sound NAME
    std::string scene;          // empty: the game's first scene
    int frames = -1;            // headless: number of frames (-1: use seconds, else run until quit)
    double seconds = -1;
    double dt = 1.0 / 60.0;     // headless frame time
    unsigned seed = 1;
    std::string dataDir;        // empty: the per-user data folder
    std::string scriptPath;
    std::string replayPath;     // a session recording to play back
    std::string outPath;        // dumps; empty: standard output
    std::string logPath;
    std::string assetsDir;
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    bool quiet = false;         // no log lines on standard error
    bool timings = false;       // start-up time and sounds rendered on standard error
    bool help = false;
};

// Parses argv; on a fault returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace engine
