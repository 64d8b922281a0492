// Cost of animating characters: the state machine alone, and whole rigs in a running World
// (a fighting level has the player and up to a dozen enemies on screen; a red-light level has
// six runners and the doll).

#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"

namespace engine {
namespace {

// One update and one sampled pose of the player's controller, walking and punching in turn.
void StateMachineUpdateAndPose(benchmark::State& state) {
    SetLogToStderr(false);
    auto controller = Resources::Load<AnimatorController>("player");
    AnimatorStateMachine m(controller);
    Pose pose;
    std::vector<AnimatorNotice> notices;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 40 == 0) m.SetTrigger(frame % 80 == 0 ? "Punch1" : "Kick2");
        m.SetFloat("MovementSpeed", (frame / 120) % 2 ? 3.0f : 0.0f);
        m.Update(1.0f / 60);
        m.SamplePose(pose);
        notices.clear();
        m.TakeNotices(notices);
        benchmark::DoNotOptimize(pose.bones.data());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StateMachineUpdateAndPose);

// Setting the parameters a moving fighter sets every fixed step (five of them), by text that is
// interned on each call or by names kept from the start.
void SetParameters(benchmark::State& state) {
    SetLogToStderr(false);
    auto controller = Resources::Load<AnimatorController>("player");
    AnimatorStateMachine m(controller);
    const bool kept = state.range(0) == 1;
    const Name speed("MovementSpeed"), grounded("isGrounded"), run("Run"), falling("Falling"), jump("JumpInProgress");
    float v = 0;
    for (auto _ : state) {
        v += 0.01f;
        if (kept) {
            m.SetFloat(speed, v);
            m.SetBool(grounded, true);
            m.SetBool(run, false);
            m.SetBool(falling, false);
            m.SetBool(jump, false);
        } else {
            m.SetFloat("MovementSpeed", v);
            m.SetBool("isGrounded", true);
            m.SetBool("Run", false);
            m.SetBool("Falling", false);
            m.SetBool("JumpInProgress", false);
        }
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(state.iterations() * 5);
    state.SetLabel(kept ? "kept names" : "text per call");
}
BENCHMARK(SetParameters)->Arg(0)->Arg(1);

// A frame of a World holding N dressed rigs that keep attacking (null renderer).
void WorldFrameWithRigs(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    auto player = Resources::Load<Prefab>("characters/Player1");
    auto enemy = Resources::Load<Prefab>("characters/EnemyThug");
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = Instantiate(world, *(i == 0 ? player : enemy), Vector3{i * 1.5f, 0, 0}, Quaternion::identity());
        Animator* a = go->GetComponent<Animator>();
        a->eventListener = [](const AnimationEvent&) {};
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame % 45 == 0)
            for (size_t i = 0; i < animators.size(); ++i) animators[i]->SetTrigger(i == 0 ? "Punch2" : "Punch");
        world.Step(1.0f / 60);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WorldFrameWithRigs)->Arg(1)->Arg(7)->Arg(13);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
