// Cost of a fixed step with many fighting units on a ground box, and of hit-box queries.
//
//   BM_PhysicsWorldStep/N    one PhysicsWorld::Step with N walking capsules
//   BM_SceneFixedStep/N      one fixed step of a World with N units as components (transforms
//                            pushed and pulled, contacts dispatched)
//   BM_OverlapBox1000        1000 axis-aligned hit-box queries against 200 units

#include <benchmark/benchmark.h>

#include <vector>

#include "../../tests/physics/PhysicsFixtures.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using namespace physicstest;

namespace {

constexpr float kDt = 0.02f;

// Units on a grid 1.5 m apart, so that they stand side by side without touching.
Vector3 gridSpot(int i) { return {static_cast<float>(i % 15) * 1.5f - 10.5f, 0.0f, static_cast<float>(i / 15) * 1.5f - 10.0f}; }

// Walking velocity that turns round every two seconds, so units keep moving about their spot.
Vector3 walk(int step, int i) {
    float sign = ((step / 100) + i) % 2 ? 1.0f : -1.0f;
    return Vector3{2.0f, 0.0f, static_cast<float>(i % 3 - 1) * 0.5f} * sign;
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PhysicsWorld w;
    AddGround(w);
    std::vector<BodyId> units;
    for (int i = 0; i < n; ++i) units.push_back(AddUnit(w, gridSpot(i)));
    for (int s = 0; s < 50; ++s) w.Step(kDt);  // settle on the ground
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            Vector3 v = walk(step, i);
            v.y = w.linearVelocity(units[static_cast<size_t>(i)]).y;
            w.SetLinearVelocity(units[static_cast<size_t>(i)], v);
        }
        w.Step(kDt);
        ++step;
    }
    state.counters["contacts"] = static_cast<double>(w.contacts().size());
}
BENCHMARK(BM_PhysicsWorldStep)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

class BenchWalker : public Component {
    FB_COMPONENT(BenchWalker, Component)
public:
    int index = 0;
    int step = 0;
    Rigidbody* rb = nullptr;
    void Start() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        Vector3 v = walk(step++, index);
        v.y = rb->velocity().y;
        rb->SetVelocity(v);
    }
};
FB_REGISTER_COMPONENT(BenchWalker)

void addScene(World& world, int n) {
    GameObject* g = world.CreateGameObject("Ground");
    g->SetLayer("Environment");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < n; ++i) {
        GameObject* u = world.CreateGameObject("Unit");
        u->SetLayer(i % 2 ? "Enemy" : "Player");
        u->transform().SetPosition(gridSpot(i));
        u->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        auto* c = u->AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter({0, 0.9f, 0});
        u->AddComponent<BenchWalker>()->index = i;
    }
}

void BM_SceneFixedStep(benchmark::State& state) {
    SetLogToStderr(false);
    const int n = static_cast<int>(state.range(0));
    World world;
    addScene(world, n);
    for (int s = 0; s < 50; ++s) world.Step(kDt);
    for (auto _ : state) world.Step(kDt);  // one frame of one fixed step
}
BENCHMARK(BM_SceneFixedStep)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_OverlapBox1000(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    addScene(world, 200);
    for (int s = 0; s < 50; ++s) world.Step(kDt);
    const LayerMask enemies = LayerMask::GetMask({"Enemy", "DestroyableObject"});
    size_t found = 0;
    for (auto _ : state) {
        for (int q = 0; q < 1000; ++q) {
            // A punch's hit box in front of a unit: 1 x 1 x 2, 1 m up.
            Vector3 c = gridSpot(q % 200) + Vector3{0.75f, 1.0f, 0};
            found += Physics::OverlapBox(world, c, {0.5f, 0.5f, 1.0f}, Quaternion::identity(), enemies).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits/query"] = static_cast<double>(found) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapBox1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
