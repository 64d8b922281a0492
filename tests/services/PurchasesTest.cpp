// The purchase service: one purchase waits at a time, answers reach the requester on the main
// thread at the next drain, stray answers are ignored, and the dump says what happened.
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/RecordingPurchaseBackend.h"
#include "platform/services/Services.h"

namespace servicestest {
namespace {

using namespace engine;

struct Store : ::testing::Test {
    LogCapture log;
    World world;
    Services& services = Services::Of(world);
    Purchases& store = services.purchases();
    std::vector<PurchaseResult> answers;
    Purchases::Callback keep() {
        return [this](const PurchaseResult& r) { answers.push_back(r); };
    }
};

TEST_F(Store, OnePurchaseWaitsAtATimeAndItsAnswerComesAtTheNextDrain) {
    ASSERT_TRUE(store.Buy({0, "coins_2500", "2500 coins", "0.99"}, keep()));
    EXPECT_FALSE(store.Buy({0, "coins_5500", "5500 coins", "1.99"}, keep()));
    EXPECT_FALSE(store.Buy({0, "", "", ""}, keep()));
    ASSERT_EQ(services.recordingPurchases()->begun.size(), 1u);
    const int id = store.waiting()->id;

    store.Finish(id + 7, true);  // not the waiting one
    EXPECT_TRUE(store.waiting());
    EXPECT_TRUE(log.Contains("ignored"));

    std::thread storeThread([&] { store.FinishFromAnyThread(id, true); });
    storeThread.join();
    EXPECT_TRUE(answers.empty());
    world.Step(1.0f / 60);  // the store's answer is handed over ...
    world.Step(1.0f / 60);  // ... and reaches the requester a drain later
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].product, "coins_2500");
    EXPECT_FALSE(store.waiting());

    ASSERT_TRUE(store.Buy({0, "coins_5500", "5500 coins", "1.99"}, keep()));
    store.Finish(store.waiting()->id, false, "cancelled");
    world.Step(1.0f / 60);
    nlohmann::json state;
    services.WriteState(state);
    EXPECT_EQ(state["purchases"]["backend"], "recording");
    EXPECT_TRUE(state["purchases"]["waiting"].is_null());
    ASSERT_EQ(state["purchases"]["finished"].size(), 2u);
    EXPECT_EQ(state["purchases"]["finished"][1]["reason"], "cancelled");
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(Store, TheDemoStoreLeavesConfirmingToTheGamesPanel) {
    store.UseBackend(CreateDemoPurchaseBackend());
    EXPECT_STREQ(store.backend().Name(), "demo");
    EXPECT_TRUE(store.backend().wantsGamePanel());
    EXPECT_TRUE(store.Buy({0, "coins_1000", "1000 coins", "0.49"}, keep()));
    world.Step(1.0f / 60);
    EXPECT_TRUE(store.waiting());  // nothing is charged or answered without the player
}

}  // namespace
}  // namespace servicestest
