// Input an attacker or a careless modder could give the program: scripts with wrong field types,
// text that is not UTF-8, templates that never end, files that never end, outputs that cannot be
// written, numbers past their ranges. Each case is the reproducer of a fault once found; every
// one must end in a log line or an exit code, never a crash or a hang.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "../support/HeadlessScript.h"
#include "platform/app/Automation.h"
#include "platform/app/Options.h"
#include "platform/app/RunSession.h"
#include "platform/app/Runner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"

using namespace engine;
using enginetest::Json;
namespace fs = std::filesystem;

namespace {

// The real asset folder, which the runs of Sample and RenderDemo load from. Expansion swaps in a
// root of its own, so its templates never land here.
const std::string kAssets = std::string(FB_SOURCE_DIR) + "/assets";

// Fixture for tests that feed bad input to a whole run. `run` owns the folder that everything is
// written under, and its Run() drives a scene with a script; tests that need an unusual path or
// output build their Options with headless() and call RunHeadless themselves.
struct Hostile : ::testing::Test {
    enginetest::HeadlessScript run{"hostile"};
    // Captures for the whole test, from before SetUp. Tests that judge one run among several open
    // a capture of their own instead, so that a message from an earlier run cannot satisfy them.
    LogCapture log;

    void SetUp() override { Resources::SetRoot(kAssets); }
    // The resource root is process-wide. Expansion overrides SetUp but inherits this, which is
    // what puts the real assets back for the next test.
    void TearDown() override { Resources::SetRoot(kAssets); }

    std::string file(const std::string& name, const std::string& text) {
        fs::path p = run.dir() / name;
        fs::create_directories(p.parent_path());
        // Binary mode keeps the bytes and the length exactly as given, which the size-cap cases
        // and the non-UTF-8 text depend on. The stream is a temporary, so the file is flushed and
        // closed before the path is returned to a caller that reads it at once.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Leaves scriptPath, outPath and logPath for the caller to set. Saved data goes under the
    // test's own folder, so a run neither sees nor changes prefs from elsewhere.
    Options headless(const std::string& scene) {
        Options o;
        o.headless = true;
        o.quiet = true;
        o.scene = scene;
        o.dataDir = (run.dir() / "data").string();
        return o;
    }
};

// ---- automation scripts ----

TEST(ScriptFieldChecks, EveryCommandsFieldsAreCheckedWhenTheScriptLoads) {
    struct Case {
        const char* line;
        // Matched as a part of the message, so a row may give just its beginning.
        const char* fault;  // empty: the line loads
    };
    // Accepted rows sit beside rejected ones at the same border: 2147483647 loads for "arg" and
    // "value" while 2147483648, one more, does not, and -2147483648 loads as the lowest 32-bit
    // value. A missing field ("needs") and a field of the wrong type ("must be") have different
    // messages, so both kinds appear.
    const Case cases[] = {
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": [10, -4.5]})", ""},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": ["a", 1]})", "drag \"by\" must be [dx, dy]"},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": null})", "drag \"by\" must be"},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": {"x": 1}})", "drag \"by\" must be"},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": [1]})", "drag \"by\" must be"},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A", "by": [1e300, 0]})", "drag \"by\" must be"},
        {R"({"at": 0, "cmd": "drag", "object": "UI/A"})", "drag needs \"by\""},
        {R"({"at": 0, "cmd": "tap", "object": 5})", "tap \"object\" must be a string"},
        {R"({"at": 0, "cmd": "press"})", "press needs \"object\""},
        {R"({"at": 0, "cmd": "release", "object": ["UI"]})", "release \"object\" must be a string"},
        {R"({"at": 0, "cmd": "key", "key": "Space", "state": "down"})", ""},
        {R"({"at": 0, "cmd": "key", "key": 32})", "key \"key\" must be a string"},
        {R"({"at": 0, "cmd": "key", "key": "Space", "state": "sideways"})", "key \"state\" must be"},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": 2147483647})", ""},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": -2147483648})", ""},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": 2147483648})", "call \"arg\" must be"},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "Go", "arg": {"object": "UI", "x": 1}})", "call \"arg\" must be"},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "Go", "arg": [1, 2]})", "call \"arg\" must be"},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": 3})", "call \"op\" must be a string"},
        {R"({"at": 0, "cmd": "call", "object": "UI", "op": "Go", "component": null})", "call \"component\" must be"},
        {R"({"at": 0, "cmd": "set_pref", "key": "Best", "value": 2147483647})", ""},
        {R"({"at": 0, "cmd": "set_pref", "key": "Best", "value": -2147483648})", ""},
        {R"({"at": 0, "cmd": "set_pref", "key": "Best", "value": 5000000000})", "set_pref \"value\" must be a whole number within 32 bits"},
        {R"({"at": 0, "cmd": "set_pref", "key": "Best", "value": 2147483648})", "set_pref \"value\" must be"},
        {R"({"at": 0, "cmd": "set_pref", "key": "Best", "value": 1.5})", "set_pref \"value\" must be"},
        {R"({"at": 0, "cmd": "set_pref", "key": 1, "value": 1})", "set_pref \"key\" must be a string"},
        {R"({"at": 0, "cmd": "dump", "prefs": ["A"], "components": ["Text"], "objects": ["UI"]})", ""},
        {R"({"at": 0, "cmd": "dump", "prefs": ["A", 1]})", "dump \"prefs\" must be a list of strings"},
        {R"({"at": 0, "cmd": "dump", "components": "Text"})", "dump \"components\" must be a list of strings"},
        {R"({"at": 0, "cmd": "dump", "objects": 3})", "dump \"objects\" must be true, false or a list"},
        {R"({"at": 0, "cmd": "screenshot", "file": false})", "screenshot \"file\" must be a string"},
    };
    for (const Case& c : cases) {
        // A new runner for each row, so that no line or error from an earlier row is counted with
        // this one.
        ScriptRunner script;
        std::vector<std::string> errors;
        bool loaded = script.LoadText(c.line, errors);
        if (*c.fault == '\0') {
            EXPECT_TRUE(loaded) << c.line << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        // One bad field gives exactly one error. This is an ASSERT because errors[0] is read next;
        // when it fails, the rows after this one are not tried.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 can match only at the start, so this is a prefix test. The number
        // is 1 in each row because each row is a script of one line.
        EXPECT_EQ(errors[0].rfind("script line 1: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
}

TEST_F(Hostile, ADragByNonNumbersStopsTheRunWithAFaultInsteadOfAborting) {
    LogCapture logs;
    // Starts at 0, which is not the expected value, so a Run that never set it would fail the
    // check.
    int code = 0;
    // The newline is a separate literal because a raw string would keep \n as two characters; the
    // compiler joins the two.
    run.Run("RenderDemo", R"({"at": 0.1, "cmd": "drag", "object": "UI/Controls/Sky", "by": ["a", 1]})" "\n", &code);
    // A script that cannot be loaded gives 2. Elsewhere in these tests 1 is a missing scene or
    // failed asset check, and 3 is output or saved data that could not be kept.
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(logs.Contains("script line 1: drag \"by\" must be [dx, dy]"));
}

TEST_F(Hostile, LinesWrittenBelowALaterOneRunWhenTheirTimeComes) {
    // The times are out of file order on purpose. By time it goes: A becomes 1 at 0.1, the third
    // line dumps at 0.2, B becomes 2 still at 0.2, the first line dumps at 0.5. Two lines share
    // 0.2, so the sort by time has to be stable.
    const std::string script =
        R"({"at": 0.5, "cmd": "dump", "prefs": ["A", "B"], "objects": false})" "\n"
        R"({"at": 0.1, "cmd": "set_pref", "key": "A", "value": 1})" "\n"
        R"({"at": 0.2, "cmd": "dump", "prefs": ["A", "B"], "objects": false})" "\n"
        R"({"at": 0.2, "cmd": "set_pref", "key": "B", "value": 2})" "\n"
        R"({"at": 1, "cmd": "quit"})" "\n";
    std::vector<Json> dumps = run.Run("Sample", script);
    ASSERT_EQ(dumps.size(), 2u);
    // Due together at 0.2: in file order, the dump before the set_pref below it.
    EXPECT_NEAR(dumps[0]["time"].get<double>(), 0.2, 1.0 / 60);
    // B has not been set at this point and is dumped as 0 instead of being left out.
    EXPECT_EQ(dumps[0]["prefs"], (Json{{"A", 1}, {"B", 0}}));
    // This is the first line of the file, dumped second. A line runs on a whole frame, so the time
    // may be off by up to one frame of 1/60 s.
    EXPECT_NEAR(dumps[1]["time"].get<double>(), 0.5, 1.0 / 60);
    EXPECT_EQ(dumps[1]["prefs"], (Json{{"A", 1}, {"B", 2}}));
}

TEST_F(Hostile, AScriptThatLeavesAFingerDownEndsAfterItsLastLine) {
    // No --frames or --seconds: the run lasts until the last line has run, finger or not.
    std::vector<Json> dumps = run.Run("RenderDemo",
                                      R"({"at": 0.1, "cmd": "press", "object": "UI/Controls/Add"})" "\n"
                                      R"({"at": 0.2, "cmd": "dump", "objects": false})" "\n"
                                      R"({"at": 0.3, "cmd": "drag", "object": "UI/Controls/Sky", "by": [50, 0]})" "\n");
    // Reaching this line is half the test, since a run that waited for the finger to lift would
    // not return. The one dump shows that the lines after the press still ran.
    ASSERT_EQ(dumps.size(), 1u);
}

TEST_F(Hostile, ScriptFilesThatAreTooBigEndlessOrFoldersAreFaults) {
    const std::string line = R"({"at": 0, "cmd": "quit"})" "\n";
    // 16 x 1048576 = 16777216, the number the expected messages spell out.
    const size_t cap = 16u << 20;
    // Pads the script to exactly the cap with one long comment line, so that it still does nothing
    // but quit. The 2 taken off are the '#' and the last newline: `line` is 25 bytes, which leaves
    // 16777189 for the x's.
    std::string atCap = line + "#" + std::string(cap - line.size() - 2, 'x') + "\n";
    ASSERT_EQ(atCap.size(), cap);
    struct Case {
        std::string path;
        int code;
        const char* fault;
    };
    // The first two files differ by a single newline, so only the size decides between 0 and 2.
    // /dev/zero has no end and no useful size to ask for beforehand, so the reader has to stop by
    // counting what it has read.
    const Case cases[] = {
        {file("at-cap.jsonl", atCap), 0, ""},
        {file("past-cap.jsonl", atCap + "\n"), 2, "larger than 16777216 bytes"},
        {"/dev/zero", 2, "/dev/zero: larger than 16777216 bytes"},
        {run.dir().string(), 2, "is a folder"},
        {(run.dir() / "missing.jsonl").string(), 2, "cannot be read"},
    };
    for (const Case& c : cases) {
        // Opened anew for each case: two of them expect the same "larger than" text, and the first
        // would otherwise answer for the second.
        LogCapture logs;
        Options o = headless("Sample");
        o.scriptPath = c.path;
        o.outPath = (run.dir() / "out.jsonl").string();
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(RunHeadless(o), c.code) << c.path;
        // A generous bound meant to catch runaway reading, not to measure speed. It is checked
        // only once the run has returned.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.path;
        if (*c.fault) {
            EXPECT_TRUE(logs.Contains(c.fault)) << c.path;
        }
    }
}

TEST_F(Hostile, OutputThatCannotBeWrittenIsExitCode3) {
    // On Linux this device opens normally and then refuses each write as if the disk were full, so
    // the error appears only when data is written out, not when the file is opened.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // The sample scene logs a greeting after a second.
    const std::string script = file("s.jsonl", R"({"at": 1.5, "cmd": "dump", "objects": false})" "\n");
    {
        LogCapture logs;
        Options o = headless("Sample");
        o.scriptPath = script;
        o.outPath = "/dev/full";
        // The script itself runs to its end; 3 comes from the dumps having nowhere to go.
        EXPECT_EQ(RunHeadless(o), 3);
        EXPECT_TRUE(logs.Contains("automation: dumps could not be written to /dev/full"));
    }
    {
        LogCapture logs;
        Options o = headless("Sample");
        o.scriptPath = script;
        o.outPath = (run.dir() / "out.jsonl").string();
        // The dumps have a good path this time, so the log file alone can cause the 3.
        o.logPath = "/dev/full";
        EXPECT_EQ(RunHeadless(o), 3);
        EXPECT_TRUE(logs.Contains("log lines could not be written"));
        // The log file is process-wide, so it is closed here to keep lines logged later from going
        // to /dev/full.
        CloseLogFile();
    }
    // Good runs afterwards are 0 again: the fault belongs to the run that had it.
    Options o = headless("Sample");
    o.scriptPath = script;
    o.outPath = (run.dir() / "out.jsonl").string();
    EXPECT_EQ(RunHeadless(o), 0);
    // The second good run writes a log file as well, which shows that an earlier log failure is
    // not remembered once a new file is opened.
    o.logPath = (run.dir() / "log.txt").string();
    EXPECT_EQ(RunHeadless(o), 0);
    CloseLogFile();
}

TEST_F(Hostile, AnAssetCheckOfAMissingOrEmptyFolderIsAFault) {
    fs::create_directories(run.dir() / "empty");
    // The first folder is never created and the second exists without files. Both must be
    // reported, or a mistyped path would pass as a check that found nothing wrong.
    for (std::string dir : {(run.dir() / "nonexistent").string(), (run.dir() / "empty").string()}) {
        Options o;
        o.quiet = true;
        o.assetsDir = dir;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = RunAssetCheck(o);
        // Both captures end before the first EXPECT, because the test framework prints its
        // failures to stdout and they would otherwise be swallowed.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1) << dir;
        EXPECT_NE(out.find("1 fault"), std::string::npos) << out;
        // The summary goes to stdout and the details to stderr, and the details must name the
        // folder.
        EXPECT_NE(err.find(dir), std::string::npos) << err;
    }
}

// ---- text that is not UTF-8 ----

TEST(LogText, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // U+FFFD, the replacement character, as its three UTF-8 bytes.
    const std::string r = "\xEF\xBF\xBD";
    // Each byte of a bad sequence gets its own replacement, so the count shows how much was lost.
    // ED A0 80 would decode to U+D800, a surrogate, and gives three; F4 90 80 80 would be
    // U+110000, one past the last code point, and gives four. Valid characters of two, three and
    // four bytes pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"bad \xFF byte", "bad " + r + " byte"},
        {"overlong \xC0\xAF", "overlong " + r + r},
        {"surrogate \xED\xA0\x80", "surrogate " + r + r + r},
        {"cut short \xE2\x82", "cut short " + r + r},
        {"past the end \xF4\x90\x80\x80", "past the end " + r + r + r + r},
    };
    for (const auto& [raw, expected] : cases) {
        LogCapture logs;
        Log(raw);
        ASSERT_EQ(logs.Lines().size(), 1u);
        EXPECT_EQ(logs.Lines()[0], expected) << raw;
    }
}

TEST_F(Hostile, ADumpAfterANonUtf8SceneNameIsStillWritten) {
    // A hex escape takes in as many hex digits as follow it. 'S' is not one, so the escape ends
    // after FF.
    Options o = headless("No\xFFScene");
    o.scriptPath = file("s.jsonl", R"({"at": 0, "cmd": "dump", "objects": false})" "\n");
    o.outPath = (run.dir() / "out.jsonl").string();
    // Exit code 1 is for the scene; the dump due at time 0 must be in the file all the same.
    EXPECT_EQ(RunHeadless(o), 1);  // no such scene
    std::ifstream in(o.outPath);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The parser throws on text that is not valid UTF-8, so a raw FF byte copied from the log into
    // the dump would end the test here.
    Json dump = Json::parse(line);
    bool named = false;
    // The name has to appear with its bad byte replaced, which shows that the log line was cleaned
    // and not dropped.
    for (const Json& l : dump["log"]) named = named || l.get<std::string>().find("No\xEF\xBF\xBDScene") != std::string::npos;
    EXPECT_TRUE(named) << dump["log"];
}

// ---- templates and scenes that would never finish building ----

struct Expansion : Hostile {
    // Replaces Hostile's SetUp without calling it. The root becomes a folder inside the test's
    // own, so template names resolve to the files templ() writes.
    void SetUp() override {
        fs::create_directories(run.dir() / "assets/scenes");
        Resources::SetRoot((run.dir() / "assets").string());
    }
    // The folder and the extension have to match where Resources looks up a Prefab by name, or the
    // loads below would not find the file.
    std::string templ(const std::string& name, const std::string& json) { return file("assets/templates/" + name + ".json", json); }
    // Repeats one JSON value into an array: children(3, "x") gives [x, x, x] and a count of 0
    // gives [].
    static std::string children(int count, const std::string& child) {
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? ", " : "") + child;
        return "[" + list + "]";
    }
};

TEST_F(Expansion, ATemplateThatContainsItselfIsRefused) {
    // Three self-references 16 deep were 43 million objects.
    templ("Self", R"({"name": "Self", "children": )" + children(3, R"({"template": "Self"})") + "}");
    // A cycle of two. Neither file names itself, so it is found only by following the chain of
    // templates, not by comparing a child with its direct parent.
    templ("Ping", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
    templ("Pong", R"({"name": "Pong", "children": [{"template": "Ping"}]})");
    for (const char* name : {"Self", "Ping"}) {
        LoadReport r = CheckTemplateFile(Resources::PathOf<Prefab>(name));
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_NE(r.errors[0].find("contains itself"), std::string::npos) << r.errors[0];

        // The check above reads the file without building it. Instantiate has to protect itself as
        // well, since a game may build a template that nobody checked.
        World world;
        LogCapture logs;
        GameObject* root = Instantiate(world, *Resources::Load<Prefab>(name));
        ASSERT_NE(root, nullptr);
        // Ping may build itself and Pong before the name comes round again, which makes two; Self
        // needs no more than its root.
        EXPECT_LE(world.objectCount(), 2u) << name;
        EXPECT_TRUE(logs.Contains("contains itself")) << name;
    }
}

TEST_F(Expansion, ObjectsOneLoadCreatesAreCappedAtTheirLimit) {
    // The default limit is 50000; a small one keeps the borders cheap to reach.
    struct Limit {
        Limit() { SetMaxBuiltObjects(100); }
        // A destructor runs even when an ASSERT returns early, so the process-wide limit of 100
        // does not reach the tests that follow.
        ~Limit() { SetMaxBuiltObjects(0); }
    } limit;
    // 1 + 5 x (1 + 5 x (1 + 5)) = 156 objects through three templates, none containing itself.
    templ("Leaf", R"({"name": "Leaf", "children": )" + children(5, R"({"name": "L"})") + "}");
    templ("Mid", R"({"name": "Mid", "children": )" + children(5, R"({"template": "Leaf"})") + "}");
    templ("Wide", R"({"name": "Wide", "children": )" + children(5, R"({"template": "Mid"})") + "}");
    {
        World world;
        LogCapture logs;
        ASSERT_NE(Instantiate(world, *Resources::Load<Prefab>("Wide")), nullptr);
        // Building stops exactly at the limit and keeps what is there: 100 of the 156 objects,
        // with a root still returned.
        EXPECT_EQ(world.objectCount(), 100u);
        int reported = 0;
        for (const std::string& l : logs.Lines()) reported += l.find("more than 100 objects; the rest is not built") != std::string::npos;
        // Dozens of objects are left out, but the message comes once for the load, not once for
        // each of them.
        EXPECT_EQ(reported, 1);
    }
    // A scene at the limit builds whole; one object more is a fault.
    for (int count : {100, 101}) {
        // Both rounds write the same path, so the second load has to read the file again to see
        // 101 objects.
        std::string path = file("assets/scenes/Many.json", R"({"objects": )" + children(count, R"({"name": "o"})") + "}");
        World world;
        LoadReport report;
        LoadSceneFile(world, path, &report);
        EXPECT_EQ(world.objectCount(), 100u) << count;
        // Both counts leave 100 objects in the world, so only the report tells a full scene from a
        // truncated one.
        ASSERT_EQ(report.errors.size(), count == 100 ? 0u : 1u) << count;
        if (count == 101) {
            EXPECT_NE(report.errors[0].find("more than 100 objects"), std::string::npos) << report.errors[0];
        }
    }
}

// ---- numbers past their ranges ----

TEST(OptionRanges, RunLengthsAndFrameTimesHaveLimits) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    // Both sides of each border are listed. A length in seconds is also limited through the frames
    // it makes: 1000000 s at 1/60 is 60 million and fits under 100 million, while at 0.001 it is
    // 1000 million and does not. That product can be judged only after both options are read,
    // hence the two orders.
    const Case cases[] = {
        {{"--seconds", "1e300"}, false},
        {{"--dt", "1e-300"}, false},
        {{"--dt", "0.0001"}, true},
        {{"--dt", "0.00009"}, false},
        {{"--dt", "1"}, true},
        {{"--seconds", "1000000"}, true},        // 60 million frames at 1/60
        {{"--seconds", "1000001"}, false},
        {{"--seconds", "1000000", "--dt", "0.001"}, false},  // a billion frames
        {{"--dt", "0.001", "--seconds", "1000000"}, false},  // in either order
        {{"--frames", "100000000"}, true},
        {{"--frames", "100000001"}, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ParseOptions(c.args, error).has_value(), c.accepted) << c.args[0] << " " << c.args[1] << ": " << error;
    }
}

TEST_F(Hostile, CoinsAndBurstsFromAScriptStopAtTheirLimits) {
    // AddCoins(2147483647) twice overflowed; Emit(2147483647) spun for half a minute.
    const std::string script =
        R"({"at": 0.1, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": 2147483647})" "\n"
        R"({"at": 0.1, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": 2147483647})" "\n"
        R"({"at": 0.1, "cmd": "call", "object": "Sparks", "op": "Emit", "arg": 2147483647})" "\n"
        R"({"at": 0.2, "cmd": "dump", "components": ["UiDemoPanel"], "objects": false})" "\n"
        R"({"at": 0.2, "cmd": "call", "object": "UI", "op": "ResetCoins"})" "\n"
        R"({"at": 0.2, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": -2147483648})" "\n"
        R"({"at": 0.2, "cmd": "call", "object": "UI", "op": "AddCoins", "arg": -2147483648})" "\n"
        R"({"at": 0.3, "cmd": "dump", "components": ["UiDemoPanel"], "objects": false})" "\n";
    auto started = std::chrono::steady_clock::now();
    std::vector<Json> dumps = run.Run("RenderDemo", script);
    // This is the check on Emit: its result is not looked at, only that the run gets past it in
    // reasonable time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    ASSERT_EQ(dumps.size(), 2u);
    // The second AddCoins would have made 4294967294 and stops at the highest int instead. The
    // dump stands above ResetCoins in the script, so it still sees this value although both are
    // due at 0.2.
    EXPECT_EQ((*enginetest::FieldsIn(dumps[0], "UI", "UiDemoPanel"))["coins"], 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so -2147483648 would be the
    // negation of a wider type.
    EXPECT_EQ((*enginetest::FieldsIn(dumps[1], "UI", "UiDemoPanel"))["coins"], -2147483647 - 1);
}

// ---- the save file damaged under the running game ----

TEST_F(Hostile, DamageToTheSaveFileDuringARunIsExitCode3) {
    Options o = headless("Sample");
    SaveData save(o);
    for (int i = 0; i < 1000; ++i) save.prefs().SetInt("Level" + std::to_string(i) + " of the long campaign", i);
    // Closing and reopening makes the thousand values ones that were read back from disk, not
    // merely set in this session.
    ASSERT_TRUE(save.prefs().Close().ok());
    ASSERT_TRUE(save.prefs().Open(o.dataDir).ok());
    save.prefs().SetInt("Coins", 5);
    ASSERT_TRUE(save.prefs().Flush().ok());
    // The same file is cut to zero bytes, not replaced by another, so the open store is left with
    // a file that no longer holds what it wrote.
    fs::resize_file(fs::path(o.dataDir) / "prefs.db", 0);  // emptied in place while open
    // Gives Close something to write, which is when the damage has to be noticed.
    save.prefs().SetInt("Coins", 6);
    // Still 3 although the values below are recovered: the exit code reports that the damage
    // happened.
    EXPECT_EQ(save.Close(), 3);
    EXPECT_TRUE(log.Contains("store: the saved data was damaged while the game ran; progress may be lost"));
    // Everything in memory is back on disk.
    Prefs reread;
    ASSERT_TRUE(reread.Open(o.dataDir).ok());
    // 6 was set after the damage and Level999 long before it, so the rewrite covers all that was
    // in memory and not just the latest change.
    EXPECT_EQ(reread.GetInt("Coins"), 6);
    EXPECT_EQ(reread.GetInt("Level999 of the long campaign"), 999);
}

}  // namespace
