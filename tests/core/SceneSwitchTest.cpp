// Scene switches asked for from inside the frame, and objects made while a scene is torn down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

using namespace engine;
using enginetest::Probe;
namespace fs = std::filesystem;

namespace {

// Loads another scene at once from its Awake, as a boot scene does.
class Redirect : public Component {
    FB_COMPONENT(Redirect, Component)
public:
    std::string scene;
    void Awake() override { world().LoadSceneNow(scene); }
    static void describe(TypeBuilder<Redirect>& t) { t.field("scene", &Redirect::scene); }
};
FB_REGISTER_COMPONENT(Redirect)

struct SceneSwitch : ::testing::Test {
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / ("switch-" + std::to_string(::getpid()));
    std::vector<std::string> journal;
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        Resources::SetRoot(root.string());
        Probe::journal = &journal;
        scene("One", R"([{"name": "Runner", "components": [{"type": "Probe", "label": "runner"}]},
                         {"name": "Keep", "dontDestroyOnLoad": true}])");
        scene("Two", R"([{"name": "Arrival", "components": [{"type": "Probe", "label": "arrival"}]}])");
    }
    void TearDown() override {
        Probe::journal = nullptr;
        Resources::SetRoot("");
        fs::remove_all(root);
    }
    void scene(const std::string& name, const std::string& objects) {
        std::ofstream(root / "scenes" / (name + ".json")) << R"({"objects": )" << objects << "}";
    }
    static Probe* probeOf(World& w, const char* path) { return w.Find(path)->GetComponent<Probe>(); }
};

TEST_F(SceneSwitch, ImmediateLoadFromInsideTheFrameWaitsForItsEnd) {
    // From Update and from Start: the objects that run stay whole until the frame is over,
    // then the new scene replaces them.
    for (const char* from : {"Update", "Start"}) {
        SCOPED_TRACE(from);
        World world;
        ASSERT_TRUE(world.LoadSceneNow("One"));
        Probe* runner = probeOf(world, "Runner");
        bool refused = true;
        auto load = [&](Probe& p) {
            refused = !p.world().LoadSceneNow("Two");
            p.note("still here");
        };
        if (std::string(from) == "Update") runner->onUpdate = load;
        else runner->onStart = load;
        LogCapture logs;
        world.Step(0.02f);
        EXPECT_TRUE(refused);
        EXPECT_TRUE(logs.Contains("LoadSceneNow('Two') during a frame"));
        EXPECT_EQ(world.sceneName(), "Two");
        EXPECT_NE(world.Find("Arrival"), nullptr);
        EXPECT_EQ(world.Find("Runner"), nullptr);
        EXPECT_NE(world.Find("Keep"), nullptr);
        EXPECT_NE(std::find(journal.begin(), journal.end(), "runner.still here"), journal.end());
        // Between frames the immediate form works as before.
        EXPECT_TRUE(world.LoadSceneNow("One"));
        EXPECT_NE(world.Find("Runner"), nullptr);
        journal.clear();
    }
}

TEST_F(SceneSwitch, ImmediateLoadFromAnAwakeOfTheSceneBeingLoadedWaitsForTheNextFrame) {
    scene("Boot", R"([{"name": "Boot", "components": [{"type": "Redirect", "scene": "Two"}]}])");
    World world;
    LogCapture logs;
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    EXPECT_EQ(world.sceneName(), "Boot");
    EXPECT_TRUE(logs.Contains("LoadSceneNow('Two') during a frame or a scene switch: refused"));
    world.Step(0.02f);
    EXPECT_EQ(world.sceneName(), "Two");
    EXPECT_NE(world.Find("Arrival"), nullptr);
}

TEST_F(SceneSwitch, ObjectsMadeWhileTheSceneUnloadsDoNotReachTheNextScene) {
    // An enemy that drops a coin as it dies; the coin drops a spark as it goes in turn.
    World world;
    ASSERT_TRUE(world.LoadSceneNow("One"));
    Ref<GameObject> coin, spark, keptChild;
    probeOf(world, "Runner")->onDestroy = [&](Probe& p) {
        GameObject* c = p.world().CreateGameObject("Coin");
        coin.reset(c);
        Probe* cp = c->AddComponent<Probe>();
        cp->onDestroy = [&](Probe& q) { spark.reset(q.world().CreateGameObject("Spark")); };
        // Made under a survivor: it goes on with its parent.
        keptChild.reset(p.world().CreateGameObject("Kept", &p.world().Find("Keep")->transform()));
        p.world().LoadScene("One");  // asked for by a dying object: dropped
    };
    LogCapture logs;
    world.LoadScene("Two");
    world.Step(0.02f);
    ASSERT_EQ(world.sceneName(), "Two");
    EXPECT_FALSE(coin);
    EXPECT_FALSE(spark);
    EXPECT_TRUE(keptChild);
    EXPECT_EQ(world.Find("Coin"), nullptr);
    EXPECT_TRUE(logs.Contains("LoadScene('One') while the scene 'One' is being unloaded: ignored"));
    world.Step(0.02f);
    EXPECT_EQ(world.sceneName(), "Two");
    // Only the survivor, its child and the new scene's object remain.
    EXPECT_EQ(world.objectCount(), 3u);
}

TEST_F(SceneSwitch, EndlessCreationDuringUnloadIsCutOff) {
    World world;
    ASSERT_TRUE(world.LoadSceneNow("One"));
    std::function<void(Probe&)> respawn = [&](Probe& p) {
        Probe* next = p.world().CreateGameObject("Again")->AddComponent<Probe>();
        next->onDestroy = respawn;
    };
    probeOf(world, "Runner")->onDestroy = respawn;
    LogCapture logs;
    ASSERT_TRUE(world.LoadSceneNow("Two"));
    EXPECT_TRUE(logs.Contains("objects keep creating objects"));
    EXPECT_EQ(world.Find("Again"), nullptr);
    EXPECT_NE(world.Find("Arrival"), nullptr);
}

}  // namespace
