// A session played in a window (offscreen) is recorded; replayed headless it gives the same
// dumps byte for byte, from the saved values it started with rather than today's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "../PinGlDrivers.h"
#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/app/window/WindowedRunner.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> recordings(const fs::path& data) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(data / "recordings")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SessionReplay, AWindowedSessionReplaysHeadlessToTheSameDumps) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    test::PinGlDrivers();
    const fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.jsonl")
        << "{\"at\": 0.3, \"cmd\": \"key\", \"key\": \"Space\"}\n"
        << "{\"at\": 0.5, \"cmd\": \"dump\", \"prefs\": [\"SampleVisits\"], \"components\": [\"Pulse\", \"Spinner\"]}\n"
        << "{\"at\": 1.0, \"cmd\": \"set_pref\", \"key\": \"Best\", \"value\": 5}\n"
        << "{\"at\": 1.2, \"cmd\": \"dump\", \"prefs\": [\"SampleVisits\", \"Best\"], \"components\": [\"Pulse\"]}\n"
        << "{\"at\": 1.2, \"cmd\": \"quit\"}\n";
    Options o;
    o.scene = "Sample";
    o.scriptPath = (dir / "script.jsonl").string();
    o.dataDir = (dir / "data").string();
    o.quiet = true;
    o.seed = 9;
    // Twice: the second session starts from the first one's saved visit.
    for (int run = 0; run < 2; ++run) {
        o.outPath = (dir / ("window" + std::to_string(run) + ".jsonl")).string();
        ASSERT_EQ(RunWindowed(o), 0);
    }
    const std::vector<fs::path> files = recordings(dir / "data");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_LT(fs::file_size(files[1]), 64u * 1024);

    Options r;
    r.headless = true;
    r.quiet = true;
    r.dataDir = (dir / "replay-data").string();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        r.replayPath = files[run].string();
        r.outPath = (dir / ("replay" + std::to_string(run) + ".jsonl")).string();
        ASSERT_EQ(RunReplay(r), 0);
        const std::string window = slurp(dir / ("window" + std::to_string(run) + ".jsonl"));
        EXPECT_FALSE(window.empty());
        EXPECT_EQ(slurp(r.outPath), window);
    }
    // The replays saved nothing of their own, and left the player's saved data alone.
    EXPECT_FALSE(fs::exists(dir / "replay-data" / "prefs.db"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
