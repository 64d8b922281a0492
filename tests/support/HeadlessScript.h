#pragma once
// Plays a scene headless through an automation script, as a bug report would, and reads the
// dumps back. Shared by the tests that drive whole scenes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/app/Options.h"
#include "platform/app/Runner.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Math.h"
#include "platform/data/Resources.h"

namespace enginetest {

using Json = nlohmann::json;

// A scratch folder for the script, the dumps and the saved data of one test.
class HeadlessScript {
public:
    explicit HeadlessScript(const std::string& tag)
        : dir_(std::filesystem::path(FB_TEST_BINARY_DIR) / (tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~HeadlessScript() { std::filesystem::remove_all(dir_); }
    HeadlessScript(const HeadlessScript&) = delete;
    HeadlessScript& operator=(const HeadlessScript&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Saved data lives in dir()/data and is kept between runs of the same object.
    void ForgetSavedData() { std::filesystem::remove_all(dir_ / "data"); }

    // Runs `scene` with the script; the exit code lands in `exitCode`.
    std::vector<Json> Run(const std::string& scene, const std::string& script, int* exitCode = nullptr,
                          const std::string& assetsDir = {}) {
        engine::Options o;
        o.headless = true;
        o.quiet = true;
        o.scene = scene;
        o.assetsDir = assetsDir;
        o.scriptPath = (dir_ / "script.jsonl").string();
        std::ofstream(o.scriptPath) << script;
        o.outPath = (dir_ / "out.jsonl").string();
        o.dataDir = (dir_ / "data").string();
        int code = engine::RunHeadless(o);
        if (exitCode)
            *exitCode = code;
        else
            EXPECT_EQ(code, 0);
        std::vector<Json> dumps;
        std::ifstream in(o.outPath);
        output_.assign(std::istreambuf_iterator<char>(std::ifstream(o.outPath).rdbuf()), {});
        for (std::string line; std::getline(in, line);) dumps.push_back(Json::parse(line));
        return dumps;
    }

    // The dump lines of the last run exactly as written.
    const std::string& output() const { return output_; }

private:
    std::filesystem::path dir_;
    std::string output_;
};

// A test that plays the game's own scenes from the shipped assets, each run starting from fresh
// class-wide state. `run` keeps its files under a folder named by `tag`.
class ScriptedRunTest : public ::testing::Test {
protected:
    explicit ScriptedRunTest(const std::string& tag) : run(tag) {}
    void SetUp() override {
        engine::ResetClassWideState();
        engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { engine::ResetClassWideState(); }

    HeadlessScript run;
};

// The dump's entry for an object, or null.
inline const Json* ObjectIn(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

inline engine::Vector3 PositionIn(const Json& dump, const std::string& path) {
    const Json* o = ObjectIn(dump, path);
    if (!o) {
        ADD_FAILURE() << "no object " << path << " at " << dump["time"];
        return {};
    }
    return {(*o)["position"][0], (*o)["position"][1], (*o)["position"][2]};
}

// The reflected fields of a component the dump asked for, or null.
inline const Json* FieldsIn(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& c : dump["components"])
        if (c["path"] == path && c["type"] == type) return &c["fields"];
    return nullptr;
}

// Whether a visible UI label shows exactly `text`.
inline bool Shows(const Json& dump, const std::string& text) {
    for (const Json& t : dump["ui"])
        if (t == text) return true;
    return false;
}

}  // namespace enginetest
