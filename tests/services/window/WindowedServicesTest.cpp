#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../../render/PinGlDrivers.h"
#include "platform/app/Options.h"
#include "platform/app/window/WindowedRunner.h"
#include "platform/data/Resources.h"
#include "platform/store/Prefs.h"

namespace servicestest {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// The game in a window (offscreen) with the system backends: its read of the embedded database
// goes through a worker and the main-thread queue, and the quit it makes when the answer is in
// ends the window's loop with the usual save.
TEST(WindowedServices, AReadOnTheRealBackendAnsweredThenAQuitEndsTheWindowedLoop) {
    test::PinGlDrivers();
    fs::path dir = fs::path(FB_TEST_BINARY_DIR) / ("windowed-services-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "settings");
    fs::create_directories(dir / "assets" / "remote");
    std::ofstream(dir / "assets" / "settings" / "Services.json")
        << R"({"type": "ServiceSettings", "remoteEndpoint": "file:remote/Database.json"})";
    std::ofstream(dir / "assets" / "remote" / "Database.json") << R"({"Admob": {"Banner": "banner-77"}})";
    std::ofstream(dir / "assets" / "scenes" / "Probe.json") << R"({"objects": [{"name": "Probe", "components": [
        {"type": "ServiceProbe", "readPath": "Admob", "quitWhenRead": true}]}]})";
    std::ofstream(dir / "script.jsonl") << R"({"at": 0, "cmd": "dump", "objects": false})" << "\n";

    Options o;
    o.scene = "Probe";
    o.assetsDir = (dir / "assets").string();
    o.dataDir = (dir / "data").string();
    o.scriptPath = (dir / "script.jsonl").string();
    o.outPath = (dir / "out.jsonl").string();
    o.seconds = 20;  // a safety net: the quit should end it long before
    o.quiet = true;
    EXPECT_EQ(RunWindowed(o), 0);
    Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");

    std::ifstream out(o.outPath);
    std::string line;
    ASSERT_TRUE(std::getline(out, line));
    nlohmann::json dump = nlohmann::json::parse(line);
    EXPECT_EQ(dump["services"]["app"]["backend"], "system");
    EXPECT_EQ(dump["services"]["remote"]["backend"], "network");

    Prefs saved;
    ASSERT_TRUE(saved.Open(dir / "data").ok());
    EXPECT_EQ(saved.GetInt("ProbeRead"), 1);
    EXPECT_EQ(saved.GetInt("ProbeBannerLength"), 9);
    EXPECT_GT(saved.GetInt("ProbeFrame"), 0);
    EXPECT_LT(saved.GetInt("ProbeFrame"), 600) << "the quit, not the safety net, ended the run";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace servicestest
