#pragma once
// The fixture of the game's tests: a fresh World over a scratch assets folder that each test
// fills with the few files it needs, the class-wide game state reset before and after, and the
// log lines captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/core/ClassWide.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/physics/BoxCollider.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    engine::LogCapture log;

    void SetUp() override {
        engine::ResetClassWideState();
        static int counter = 0;
        root = std::filesystem::path(FB_TEST_BINARY_DIR) /
               ("assets-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        engine::Resources::SetRoot(root.string());
        WriteSettings("");  // the game always ships its settings asset; tests that do without remove it
        engine::Random::InitState(1);
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();
        engine::ResetClassWideState();
        engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
        std::filesystem::remove_all(root);
    }

    // Writes a file under the scratch assets folder ("templates/UI.json").
    void WriteAsset(const std::string& relative, const std::string& text) {
        std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        engine::Resources::ClearCache();
    }

    void WriteSettings(const std::string& fields) {
        WriteAsset("settings/GameSettings.json", "{\"type\": \"GameSettings\"" + (fields.empty() ? "" : ", " + fields) + "}");
    }

    void RemoveSettings() {
        std::filesystem::remove(root / "settings/GameSettings.json");
        engine::Resources::ClearCache();
    }

    // Loads a scene given as the JSON list of its objects.
    bool LoadScene(const std::string& name, const std::string& objects) {
        WriteAsset("scenes/" + name + ".json", "{\"objects\": " + objects + "}");
        return world->LoadSceneNow(name);
    }

    // A static box (ground, a wall, a prop to walk round) on `layer`.
    engine::GameObject* AddBox(const char* name, engine::Vector3 centre, engine::Vector3 size,
                               const char* layer = "Environment") {
        engine::GameObject* box = world->CreateAsleep(name, nullptr);
        box->SetLayer(layer);
        box->transform().SetPosition(centre);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        world->Wake(*box);
        return box;
    }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) world->Step(dt);
    }
    // Frames of `dt` until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = kFrame) {
        const float end = world->time.unscaledTime + seconds - 1e-4f;
        while (world->time.unscaledTime < end) world->Step(dt);
    }

    engine::GameObject* Find(const std::string& path) { return world->Find(path, true); }
};

// The fixture of tests that play the shipped scenes: the game's own assets folder instead of a
// scratch one, with no asset of an earlier test left in the cache.
class ShippedGameFixture : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Resources::ClearCache();
    }
};

}  // namespace game::testing
