/*
 * Checks that tasks posted from worker threads run on the thread stepping the world, at the start
 * of a frame and in posting order. A probe component and the posted tasks write to one shared
 * list, which shows their relative order. Other tests cover reposting, cancelling, clearing and
 * many posters at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/Services.h"

namespace servicestest {
namespace {

using namespace engine;

// Reaches the probe through a global because the world constructs the component itself. It is set
// only between SetUp and TearDown, so no probe may be stepped outside them.
std::vector<std::string>* gOrder = nullptr;

class OrderProbe : public Component {
    FB_COMPONENT(OrderProbe, Component)
public:
    void FixedUpdate() override { gOrder->push_back("fixed"); }
    void Update() override { gOrder->push_back("update"); }
    static void describe(TypeBuilder<OrderProbe>&) {}
};
FB_REGISTER_COMPONENT(OrderProbe)

struct Queue : ::testing::Test {
    std::vector<std::string> order;
    World world;
    MainThreadQueue& queue = Services::Of(world).mainThread();
    void SetUp() override { gOrder = &order; }
    void TearDown() override { gOrder = nullptr; }
};

TEST_F(Queue, WorkerResultsRunOnTheMainThreadBeforeAnyComponentOfTheNextFrame) {
    world.CreateGameObject("Probe")->AddComponent<OrderProbe>();
    world.Step(0.02f);
    // Drops what the probe wrote in the first frame, leaving only the frame under test.
    order.clear();

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            queue.Post([&, i] {
                order.push_back("task" + std::to_string(i));
                ranOn = std::this_thread::get_id();
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
    EXPECT_EQ(queue.pending(), 3u);

    world.Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"task0", "task1", "task2", "fixed", "update"}));
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(Queue, TasksPostedWhileDrainingWaitForTheNextFrameAndCancelledOnesAreDropped) {
    int reposts = 0;
    std::function<void()> again = [&] {
        ++reposts;
        // Reposting from inside the task would loop forever if a drain also took new arrivals; one
        // run per frame shows that it does not.
        queue.Post(again);
    };
    queue.Post(again);
    CancelToken token;
    bool cancelledRan = false;
    queue.Post([&] { cancelledRan = true; }, token);
    token.Cancel();

    world.Step(0.02f);
    EXPECT_EQ(reposts, 1);
    world.Step(0.02f);
    EXPECT_EQ(reposts, 2);
    EXPECT_FALSE(cancelledRan);
    // The second run left another repost waiting. Clearing it keeps the count at 2 through the
    // next frame.
    queue.Clear();
    world.Step(0.02f);
    EXPECT_EQ(reposts, 2);
}

TEST_F(Queue, ManyWorkersPostingAtOnceLoseNothing) {
    constexpr int kThreads = 8, kEach = 500;
    int total = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            // A plain int is enough, because the increments run on the stepping thread and not on
            // the workers.
            for (int i = 0; i < kEach; ++i) queue.Post([&] { ++total; });
        });
    // Drains race with the posts: each task runs exactly once, whichever frame takes it.
    for (int f = 0; f < 20; ++f) world.Step(0.001f);
    for (std::thread& w : workers) w.join();
    // Takes whatever was posted after the last racing frame, bringing the total to 8 * 500 = 4000.
    world.Step(0.001f);
    EXPECT_EQ(total, kThreads * kEach);
}

}  // namespace
}  // namespace servicestest
