// The game's layer names and collision rules come from its project settings asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ProjectSettings.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests read their asset from a directory named after the process id, so test processes running
// side by side cannot overwrite each other's file. Setup only points the resource root there;
// nothing is applied until a test calls Apply.
struct Project : ::testing::Test {
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / ("project-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(root / "settings");
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // Back to the game's own settings for the other tests of the program.
        Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
        // Applied settings are static and outlive the test. The root must be switched back first,
        // or this would load the test's own asset again.
        ProjectSettings::Apply();
        fs::remove_all(root);
    }
    void write(const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // anything loads it.
        std::ofstream(root / "settings/Project.json") << text;
        Resources::ClearCache();
    }
};

TEST_F(Project, LayersCollisionRulesAndTheFirstSceneComeFromTheAsset) {
    write(R"({"type": "ProjectSettings", "firstScene": "Arena",
              "layers": [{"layer": 7, "name": "Hero"}, {"layer": 20, "name": "Coin"},
                         {"layer": 2, "name": "Sneaky"}, {"layer": 40, "name": "Far"}],
              "ignoreCollisions": [{"a": "Hero", "b": "Coin"}, {"a": "Hero", "b": "Ghost"}]})");
    LogCapture logs;
    // False here means that some entries were refused, not that nothing was applied: the good
    // names and rules still take effect, as the checks below show.
    EXPECT_FALSE(ProjectSettings::Apply());
    // The engine's layers stay; the game's are the asset's, the old ones are gone.
    struct Case {
        const char* name;
        int layer;
    } const cases[] = {{"Default", 0}, {"UI", 5}, {"Hero", 7}, {"Coin", 20},
                       {"Player", -1}, {"Sneaky", -1}, {"Far", -1}, {"Ignore Raycast", 2}};
    for (const Case& c : cases) EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_TRUE(logs.Contains("layer 2 'Sneaky' cannot be named by the game"));
    EXPECT_TRUE(logs.Contains("layer 40 'Far' cannot be named by the game"));
    EXPECT_TRUE(logs.Contains("ignoreCollisions names an unknown layer ('Hero', 'Ghost')"));
    EXPECT_EQ(ProjectSettings::Current().firstScene, "Arena");

    // A new world's physics starts with the rules.
    World world;
    const PhysicsWorld& physics = world.GetSubsystem<PhysicsSystem>()->physics();
    // One rule, given as Hero and Coin, holds in both orders. Pairs without a rule still collide,
    // including layer 7 with itself.
    EXPECT_FALSE(physics.GetLayerCollision(7, 20));
    EXPECT_FALSE(physics.GetLayerCollision(20, 7));
    EXPECT_TRUE(physics.GetLayerCollision(7, 7));
    EXPECT_TRUE(physics.GetLayerCollision(0, 20));
}

TEST_F(Project, AMissingAssetKeepsWhatWasApplied) {
    LogCapture logs;
    // Setup made an empty settings directory and this test writes no asset. The values expected
    // below are the game's own, applied before the test began.
    EXPECT_FALSE(ProjectSettings::Apply());
    EXPECT_TRUE(logs.Contains("no project settings"));
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(ProjectSettings::Current().firstScene, "Start");
}

}  // namespace
