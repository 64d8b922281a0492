/*
 * Runs the Sample scene headless from small scripts and judges it by what comes out: the exit
 * code, the JSON dumps and the captured log. Saved data stays in the fixture's folder from one run
 * to the next within a test, so a second run sees the first one's prefs unless they are forgotten
 * in between. The remaining tests call the asset check on good and broken folders and the option
 * parser directly, without running a scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/HeadlessScript.h"
#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

using namespace engine;
using enginetest::Json;

namespace {

struct Run : ::testing::Test {
    enginetest::HeadlessScript run{"run"};
    void SetUp() override { Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets"); }
    // Creates missing parent folders, so a name such as assets/scenes/Broken.json builds the tree
    // the asset check expects.
    std::string file(const std::string& name, const std::string& text) {
        std::filesystem::path p = run.dir() / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // Successive calls in one test share a data folder. `code` receives the exit code of the
    // latest run.
    std::vector<Json> runScript(const std::string& script, int& code) { return run.Run("Sample", script, &code); }
};

TEST_F(Run, ScriptDrivesTheSampleSceneAndDumpsItsState) {
    const std::string script =
        "{\"at\": 0, \"cmd\": \"set_pref\", \"key\": \"Best\", \"value\": 12}\n"
        "# comments and blank lines are skipped\n\n"
        "{\"at\": 1.2, \"cmd\": \"dump\", \"prefs\": [\"Best\", \"SampleVisits\"], \"components\": [\"Pulse\"]}\n"
        "{\"at\": 1.3, \"cmd\": \"call\", \"object\": \"Marker\", \"op\": \"Greet\"}\n"
        "{\"at\": 1.4, \"cmd\": \"dump\", \"objects\": [\"Marker\"]}\n"
        "{\"at\": 1.5, \"cmd\": \"quit\"}\n";
    // Not a code these runs return, so a value that was never filled in cannot pass for success.
    int code = -1;
    std::vector<Json> dumps = runScript(script, code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 2u);
    const Json& first = dumps[0];
    EXPECT_EQ(first["scene"], "Sample");
    EXPECT_EQ(first["prefs"]["Best"], 12);
    EXPECT_EQ(first["prefs"]["SampleVisits"], 1);
    // A command runs on the first frame at or after its time, so the dump may be slightly late but
    // never early.
    EXPECT_GE(first["time"].get<double>(), 1.2);
    EXPECT_EQ(first["components"][0]["fields"]["beats"], 2);
    // The whole array is compared, so an extra line would fail too. This greeting is the scene's
    // own; the Greet call comes later, and its line belongs to the second dump.
    EXPECT_EQ(first["log"], Json::array({"Hello from the sample scene, visit 1"}));
    // Log lines are those since the previous dump.
    EXPECT_EQ(dumps[1]["log"], Json::array({"Hello from the sample scene, visit 1"}));
    // Naming an object brings in those below it as well.
    EXPECT_EQ(dumps[1]["objects"].size(), 2u);  // Marker and Marker/Arm

    // The visit counter was saved: a second run sees it.
    dumps = runScript("{\"at\": 0.1, \"cmd\": \"dump\", \"prefs\": [\"SampleVisits\", \"Best\"]}\n", code);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["prefs"]["SampleVisits"], 2);
    // The second script never sets Best, so 12 can only have come from disk.
    EXPECT_EQ(dumps[0]["prefs"]["Best"], 12);
}

TEST_F(Run, RunsRepeatExactly) {
    const std::string script =
        "{\"at\": 3, \"cmd\": \"dump\", \"components\": [\"Pulse\", \"Spinner\"]}\n"
        "{\"at\": 3, \"cmd\": \"quit\"}\n";
    int code = 0;
    std::vector<Json> a = runScript(script, code);
    // Without this the second run would be visit 2 and its greeting in the log would differ,
    // although the simulation had repeated.
    run.ForgetSavedData();
    std::vector<Json> b = runScript(script, code);
    ASSERT_EQ(a.size(), 1u);
    // Compares the full text of the dumps, time, log and component fields included, with no
    // tolerance for small differences in the numbers.
    EXPECT_EQ(a[0].dump(), b[0].dump());
}

TEST_F(Run, ScriptsSwitchScenesLikeTheGameDoes) {
    LogCapture logs;
    const std::string script =
        "{\"at\": 0.5, \"cmd\": \"scene\", \"name\": \"RenderDemo\"}\n"
        "{\"at\": 0.6, \"cmd\": \"dump\", \"objects\": [\"UI/Coins\"]}\n"
        "{\"at\": 0.7, \"cmd\": \"scene\", \"name\": \"NoSuchScene\"}\n"
        "{\"at\": 0.8, \"cmd\": \"dump\", \"objects\": false}\n";
    int code = -1;
    std::vector<Json> dumps = runScript(script, code);
    // A switch to an unknown scene in mid-run is logged and the run goes on. Starting in an
    // unknown scene is a failure instead.
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"], "RenderDemo");
    EXPECT_FALSE(dumps[0]["objects"].empty());
    // The failed switch leaves the scene that was running in place.
    EXPECT_EQ(dumps[1]["scene"], "RenderDemo");
    EXPECT_TRUE(logs.Contains("no scene named 'NoSuchScene'"));
}

TEST_F(Run, BadScriptLinesAreReportedWithTheirNumber) {
    LogCapture logs;
    int code = 0;
    // Three different errors in one script: an unknown command, a time of the wrong type and text
    // that is not JSON. All are reported from one load, so an author can mend them together.
    runScript("{\"at\": 0, \"cmd\": \"dance\"}\n{\"at\": \"soon\", \"cmd\": \"quit\"}\nnot json\n", code);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(logs.Contains("script line 1: unknown command 'dance'"));
    EXPECT_TRUE(logs.Contains("script line 2: needs a number \"at\""));
    // Only the number is checked, because the rest of this message depends on the JSON parser.
    EXPECT_TRUE(logs.Contains("script line 3"));
}

TEST_F(Run, AssetCheckPassesOnTheGameAndNamesTheFaultOfABrokenScene) {
    Options o;
    o.quiet = true;
    // With assetsDir left at its default, this checks the real assets and fails as soon as one of
    // them is broken.
    EXPECT_EQ(RunAssetCheck(o), 0);

        // A misspelled field name. It has to be an error, since a field that was ignored would
        // silently leave the component at its default.
        file("assets/scenes/Broken.json",
         R"({"objects": [{"name": "Thing", "components": [{"type": "Spinner", "degreesPerSecnd": 5}]}]})");
    file("assets/sounds/Broken.json", R"({"layers": 5})");
    // A button bound to an operation its target does not have: a fault of the data, found
    // without pressing it.
    file("assets/templates/BrokenMenu.json", R"({"name": "Menu", "id": "menu",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "AudioSource"}],
        "children": [{"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "component": "AudioSource", "op": "Plya"}]}]}]})");
    o.assetsDir = (run.dir() / "assets").string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunAssetCheck(o), 1);
    // Ends the capture before the checks, so their own output is not caught in it.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Broken.json: object 'Thing', component Spinner, field 'degreesPerSecnd': no such field"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("AudioClip 'Broken'"), std::string::npos) << err;
    // The button finds its target through the id "menu", yet the message names the object 'Menu'
    // and the path to the button, which are easier to search for in the file.
    EXPECT_NE(err.find("BrokenMenu.json: object 'Menu/Play', component Button, onClick[0].op: "
                       "no operation 'Plya' on AudioSource of 'Menu'"),
              std::string::npos)
        << err;
}

TEST(Options, ParsesAndRejects) {
    std::string err;
    auto o = ParseOptions({"--headless", "--dt", "1/30", "--frames", "10", "--seed", "7", "--window", "800x600"}, err);
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->dt, 1.0 / 30, 1e-9);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->windowWidth, 800);
    // In turn: a zero step, a negative count, a size that is not numbers, an option without its
    // value and an unknown option. The first element spells out its type so that the compiler can
    // deduce the type of the list.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--dt", "0"}, {"--frames", "-1"}, {"--window", "big"},
                                         {"--seed"}, {"--what"}})
        EXPECT_FALSE(ParseOptions(bad, err)) << bad[0];
}

}  // namespace
