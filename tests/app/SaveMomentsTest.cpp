// The moments at which a run writes its saved data without waiting for the flush interval: what
// a process killed right after such a frame leaves on disk, read by a second store on the same
// folder while the first is still open (as a killed process leaves it: nothing flushed at exit).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/HeadlessScript.h"
#include "platform/app/Options.h"
#include "platform/app/RunSession.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

using namespace engine;

namespace {

struct SaveMoments : ::testing::Test {
    enginetest::HeadlessScript run{"save-moments"};
    Options options;
    void SetUp() override {
        Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
        options.dataDir = (run.dir() / "data").string();
    }

    // The value of `key` that a new run would find on disk now.
    int onDisk(const std::string& key) {
        Prefs reader;
        EXPECT_TRUE(reader.Open(options.dataDir).ok());
        return reader.GetInt(key);
    }
};

TEST_F(SaveMoments, WhatTheFrameAfterAPaidPurchaseOrGoingToTheBackgroundWroteIsOnDiskAtOnce) {
    struct Case {
        const char* what;
        std::function<void(World&)> before;  // the event, before the frame in which game code hears of it
        int inMemory;                         // "Best" after that frame
        int onDisk;                           // "Best" on disk after it
    };
    auto buy = [](bool ok) {
        return [ok](World& world) {
            Purchases& store = Services::Of(world).purchases();
            ASSERT_TRUE(store.Buy({0, "coins_2500", "2500 coins", "0.99"},
                                  [&world](const PurchaseResult& r) {
                                      if (r.ok) world.prefs().SetInt("Best", world.prefs().GetInt("Best") + 2500);
                                  }));
            store.Finish(store.waiting()->id, ok, ok ? "" : "cancelled");
        };
    };
    const Case cases[] = {
        {"a purchase the store confirmed", buy(true), 2500, 2500},
        {"the app going to the background",
         [](World& world) {
             // A pause screen writes as it hears of it; the write is made in that frame.
             Services::Of(world).app().stateChanged.Subscribe([&world](AppState s) {
                 if (s == AppState::Background) world.prefs().SetInt("Best", world.prefs().GetInt("Best") + 2500);
             });
             Services::Of(world).app().ReportState(AppState::Background);
         },
         2500, 2500},
        // Neither moment: the write waits for the interval (or the end of the run).
        {"a cancelled purchase", buy(false), 0, 0},
        {"an ordinary frame", [](World& world) { world.prefs().SetInt("Best", 2500); }, 2500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(options.dataDir);
        SaveData save(options);
        {
            World world;
            world.SetPrefs(&save.prefs());
            ASSERT_TRUE(world.LoadSceneNow("Sample"));
            world.Step(1.0f / 60);
            save.AfterFrame(world);
            c.before(world);
            world.Step(1.0f / 60);  // the answer or the new state is heard at the frame's start
            save.AfterFrame(world);
            EXPECT_EQ(world.prefs().GetInt("Best"), c.inMemory);
            EXPECT_EQ(onDisk("Best"), c.onDisk);
        }
        EXPECT_EQ(save.Close(), 0);
    }
}

}  // namespace
