/*
 * Runs scenes with one probe headlessly and checks the services from three sides: the dumps a
 * script asks for, the log, and the preferences left on disk. The fixture writes settings and a
 * scene into its own assets folder; a test must call Scene before it runs, and Saved is meaningful
 * only once the run has ended. One test steers the probe by script, the other lets the probe quit
 * on its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/HeadlessScript.h"
#include "platform/data/Resources.h"
#include "platform/store/Prefs.h"

namespace servicestest {
namespace {

using namespace engine;
using enginetest::FieldsIn;
using enginetest::Json;
namespace fs = std::filesystem;

// Whole headless runs of a scene holding one ServiceProbe, in an assets folder of the test's own.
struct Runs : ::testing::Test {
    enginetest::HeadlessScript run{"service-runs"};
    // Built from run, so it must stay declared after it: members are initialised in declaration
    // order.
    fs::path assets = run.dir() / "assets";

    void SetUp() override {
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "settings");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a run reads it.
        std::ofstream(assets / "settings" / "Services.json") << R"({"type": "ServiceSettings",
            "links": [{"name": "PrivacyPolicy", "url": "https://freezebrawl.example.com/privacy"}],
            "remoteEndpoint": "https://db.freezebrawl.example.com"})";
    }
    // The resource root outlives a run, so it is pointed back at the source assets for the tests
    // that follow in this process.
    void TearDown() override { Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets"); }

    // The text is spliced in right after the type's value, so it must begin with a comma, as in `,
    // "quitAtFrame": 5`.
    void Scene(const std::string& probeFields) {
        std::ofstream(assets / "scenes" / "Probe.json")
            << R"({"objects": [{"name": "Probe", "components": [{"type": "ServiceProbe")" << probeFields << "}]}]}";
    }
    // Opens the store anew from the run's data folder, so the result is what reached the disk, not
    // what the run held in memory.
    int Saved(const std::string& key) {
        Prefs prefs;
        EXPECT_TRUE(prefs.Open(run.dir() / "data").ok());
        return prefs.GetInt(key);
    }
};

TEST_F(Runs, AScriptAnswersReadsPlaysTheLifeCycleAndSeesLinksAndQuits) {
    Scene(R"(, "readPath": "Admob")");
    // Three reads get three kinds of answer: an HTTP error, a record and a lost connection. The
    // reply "late" comes when no read is left. The first Quit falls while quits are held, so the
    // run goes on to the dump at 0.8; the second, after the hold is lifted, ends it.
    const std::string script = R"(
{"at": 0.1, "cmd": "dump", "objects": false, "components": ["ServiceProbe"]}
{"at": 0.2, "cmd": "remote_reply", "path": "Admob", "status": 404, "body": "{}"}
{"at": 0.3, "cmd": "dump", "objects": false, "components": ["ServiceProbe"]}
{"at": 0.3, "cmd": "call", "object": "Probe", "op": "Read"}
{"at": 0.4, "cmd": "remote_reply", "record": {"Banner": "b-9", "Interstitial": "i-9"}}
{"at": 0.45, "cmd": "call", "object": "Probe", "op": "Read"}
{"at": 0.5, "cmd": "remote_fail", "error": "connection reset"}
{"at": 0.55, "cmd": "remote_reply", "body": "late"}
{"at": 0.6, "cmd": "call", "object": "Probe", "op": "OpenLink", "arg": "PrivacyPolicy"}
{"at": 0.6, "cmd": "call", "object": "Probe", "op": "Open", "arg": "https://evil.example.org/"}
{"at": 0.6, "cmd": "app_state", "state": "background"}
{"at": 0.7, "cmd": "hold_quit"}
{"at": 0.7, "cmd": "call", "object": "Probe", "op": "Quit"}
{"at": 0.8, "cmd": "dump", "objects": false, "components": ["ServiceProbe"]}
{"at": 0.9, "cmd": "hold_quit", "hold": false}
{"at": 0.9, "cmd": "call", "object": "Probe", "op": "Quit"}
{"at": 5, "cmd": "dump"}
)";
    std::vector<Json> dumps = run.Run("Probe", script, nullptr, assets.string());
    // The script asks for four dumps, but the one at 5 seconds lies beyond the quit at 0.9.
    ASSERT_EQ(dumps.size(), 3u) << "the game's second quit ended the run before the last dump";

    const Json& waiting = dumps[0];
    EXPECT_EQ(waiting["services"]["remote"]["pending"], Json::array({"Admob"}));
    EXPECT_EQ(waiting["services"]["remote"]["backend"], "recording");
    EXPECT_EQ((*FieldsIn(waiting, "Probe", "ServiceProbe"))["answers"], 0);

    const Json& refused = dumps[1];
    EXPECT_EQ(refused["services"]["remote"]["pending"], Json::array());
    EXPECT_EQ(refused["services"]["remote"]["recent"][0]["error"], "HTTP status 404");
    EXPECT_EQ((*FieldsIn(refused, "Probe", "ServiceProbe"))["readError"], "HTTP status 404");

    const Json& last = dumps[2];
    const Json& probe = *FieldsIn(last, "Probe", "ServiceProbe");
    // One answer each for the 404, the record and the reset; the late reply reached no callback.
    EXPECT_EQ(probe["answers"], 3);
    EXPECT_EQ(probe["banner"], "b-9");  // from the good answer; the failed one after it kept it
    EXPECT_EQ(probe["readError"], "connection reset");
    EXPECT_EQ(probe["lastState"], "background");
    const Json& app = last["services"]["app"];
    EXPECT_EQ(app["state"], "background");
    EXPECT_EQ(app["opened"], Json::array({"https://freezebrawl.example.com/privacy"}));
    EXPECT_EQ(app["refused"], Json::array({"https://evil.example.org/"}));
    // Only the held quit at 0.7 had been made when this dump was taken at 0.8.
    EXPECT_EQ(app["quitRequests"], 1);
    EXPECT_EQ(app["holdQuit"], true);
    const Json& log = last["log"];
    auto logged = [&](const std::string& part) {
        for (const Json& l : log)
            if (l.get<std::string>().find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("script line 9: no remote read of any path is waiting"));
    EXPECT_TRUE(logged("services: refused to open 'https://evil.example.org/'"));
    EXPECT_TRUE(logged("services: remote read of 'Admob' failed: connection reset"));

    // The run ended with the frame of the quit, and saved as on any exit.
    EXPECT_LT(Saved("ProbeFrame"), 60);
    // The quit comes at 0.9 seconds, which is frame 54 at 60 frames a second.
    EXPECT_GE(Saved("ProbeFrame"), 54);
}

TEST_F(Runs, QuitFromGameCodeEndsAHeadlessRunAfterThatFrameAndSaves) {
    Scene(R"(, "quitAtFrame": 5)");
    Options o;
    o.headless = true;
    o.quiet = true;
    o.scene = "Probe";
    o.seconds = 100;  // the quit, not the clock, ends it
    o.assetsDir = assets.string();
    o.dataDir = (run.dir() / "data").string();
    EXPECT_EQ(RunHeadless(o), 0);
    // The probe stores the frame number before it quits, so the save on exit holds frame 5 itself.
    EXPECT_EQ(Saved("ProbeFrame"), 5);
}

}  // namespace
}  // namespace servicestest
