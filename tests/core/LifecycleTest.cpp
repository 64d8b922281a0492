/*
 * Steps a World by hand and compares the order of component callbacks with an expected list. Probe
 * components write "label.Callback" entries to a static journal, which the fixture points at its
 * log; tests clear the log once setup noise is past, so that a comparison covers just the calls of
 * interest. Counter and its relatives count visits instead, to show which phases a type takes part
 * in. Creation, activation and SetEnabled call back at once, while Start, the updates and the
 * removal of destroyed objects wait for Step.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace engine;
using enginetest::Probe;

namespace {

// Counts its visits in every phase; each override also calls the base version.
class Counter : public Component {
    // The base calls matter: a scheme that noticed the base version running and then dropped the
    // component from the phase would show up as a low count.
    FB_COMPONENT(Counter, Component)
public:
    int fixed = 0, updates = 0, late = 0;
    void FixedUpdate() override { Component::FixedUpdate(); ++fixed; }
    void Update() override {
        Component::Update();
        if (time().frameCount % 2 == 0) return;  // idle on even frames: still visited
        ++updates;
    }
    void LateUpdate() override { Component::LateUpdate(); ++late; }
};
// Takes the phases of its base without repeating the overrides.
class CounterKind : public Counter {
    // Has no overrides of its own, so its phases have to be found through Counter.
    FB_COMPONENT(CounterKind, Counter)
};
class UpdateOnly : public Component {
    FB_COMPONENT(UpdateOnly, Component)
public:
    void Update() override {}
};
FB_REGISTER_COMPONENT(Counter)
FB_REGISTER_COMPONENT(CounterKind)
FB_REGISTER_COMPONENT(UpdateOnly)

struct Lifecycle : ::testing::Test {
    // Declared before world, so it outlives the world when the fixture is destroyed.
    std::vector<std::string> log;
    World world;
    void SetUp() override { Probe::journal = &log; }
    // The journal is static and would otherwise point at a destroyed vector after the test.
    void TearDown() override { Probe::journal = nullptr; }
    // On an active object Awake and OnEnable have already run under the default label "p" when the
    // label is set. On an inactive one they come later and carry the given label.
    Probe* probe(GameObject* go, const std::string& label) {
        auto* p = go->AddComponent<Probe>();
        p->label = label;
        return p;
    }
};

TEST_F(Lifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* go = world.CreateGameObject("a");
    Probe* p = go->AddComponent<Probe>();
    // The label is set after AddComponent returned, so the first calls carry the default label.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Start waits for the first Step, so it already carries the new label and comes just once over
    // the two steps.
    p->label = "a";
    world.Step(0.016f);
    world.Step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, ObjectsCreatedInsideAwakeWakeAtOnce) {
    GameObject* go = world.CreateGameObject("boot");
    Probe* outer = nullptr;
    {
        // A probe whose Awake creates another object with a probe.
        GameObject* holder = world.CreateGameObject("holder");
        // Inactive first, so that onAwake can be installed before Awake runs; on an active object
        // AddComponent would already have called it.
        holder->SetActive(false);
        outer = probe(holder, "outer");
        outer->onAwake = [this](Probe&) {
            log.push_back("outer.creating");
            GameObject* made = world.CreateGameObject("made");
            probe(made, "inner");
            log.push_back("outer.created");
        };
        log.clear();
        holder->SetActive(true);
    }
    (void)go;
    // The inner probe wakes and is enabled within the outer one's Awake, before the outer
    // OnEnable. It shows as "p" because its label is set after AddComponent returns.
    EXPECT_EQ(log, (std::vector<std::string>{"outer.Awake", "outer.creating", "p.Awake", "p.OnEnable",
                                             "outer.created", "outer.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivationAndRoutinesStopOnDeactivation) {
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    // The child's own flag stays on; it is inactive because of its parent.
    parent->SetActive(false);
    log.clear();
    Probe* p = probe(child, "c");
    EXPECT_TRUE(log.empty());  // inactive in hierarchy: nothing yet
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // Started before any Step, so the routine is cut off by the deactivation and must not resume
    // when the parent is switched on again.
    p->StartCoroutine(p->Blink(), "Blink");
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    parent->SetActive(true);
    // One simulated second in 60 frames.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    // The routine was stopped by the deactivation and never finished.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Blink1"), 0);
    // Start had not run before the parent was switched off; it follows after reactivation, and
    // once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Start"), 1);
}

TEST_F(Lifecycle, DestroyIsDeferredAndEmptiesRefs) {
    GameObject* go = world.CreateGameObject("victim");
    GameObject* kid = world.CreateGameObject("kid", &go->transform());
    Probe* p = probe(go, "v");
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    Ref<GameObject> kidRef(kid);
    // Gets Start and the first Update out of the way before the log is cleared.
    world.Step(0.016f);
    log.clear();
    world.Destroy(go);
    EXPECT_TRUE(ref);  // still there during the frame
    world.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(kidRef);
    // The victim still gets its Update in the frame after Destroy was called, and OnDisable and
    // OnDestroy follow in that same Step.
    EXPECT_EQ(log, (std::vector<std::string>{"v.Update", "v.OnDisable", "v.OnDestroy"}));
    // The child was never destroyed by name; it goes with its parent.
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyInsideOnDestroyAndDelayedDestroy) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    Ref<GameObject> bref(b);
    // Queues b while a is being removed. A single Step has to clear both, so removal must cope
    // with requests that arrive while it runs.
    probe(a, "a")->onDestroy = [&](Probe&) { world.Destroy(b); };
    world.Destroy(a);
    world.Step(0.016f);
    EXPECT_FALSE(bref);

    GameObject* c = world.CreateGameObject("c");
    Ref<GameObject> cref(c);
    world.Destroy(c, 0.5f);
    // 25 steps of 0.02 add up to the delay of 0.5, and the object must still be there; two more,
    // to 0.54, see it gone. The spare step absorbs float rounding in the summed time.
    for (int i = 0; i < 25; ++i) world.Step(0.02f);
    EXPECT_TRUE(cref);
    for (int i = 0; i < 2; ++i) world.Step(0.02f);
    EXPECT_FALSE(cref);
}

TEST_F(Lifecycle, PhaseOrderFollowsExecutionOrderThenCreation) {
    GameObject* go = world.CreateGameObject("x");
    // Added in the order late, first, early, second, so creation order alone would give a
    // different list.
    go->AddComponent<enginetest::Late>();
    probe(go, "first");
    go->AddComponent<enginetest::Early>();
    probe(world.CreateGameObject("y"), "second");
    world.Step(0.016f);
    log.clear();
    world.Step(0.016f);
    // Execution order puts Early in front and Late at the end; the two probes share one and stay
    // in creation order, even across objects.
    EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "first.Update", "second.Update", "late.Update"}));
}

TEST_F(Lifecycle, PhasesComeFromTheTypesOverridesAndAreVisitedEveryFrame) {
    // Expected phase flags for a type. Component itself has false in all three: its own versions
    // of the phase methods do not count as overrides.
    struct Case {
        const TypeInfo& type;
        bool fixed, update, late;
    } cases[] = {
        {Counter::StaticType(), true, true, true},
        {CounterKind::StaticType(), true, true, true},
        {UpdateOnly::StaticType(), false, true, false},
        {enginetest::Quiet::StaticType(), false, false, false},
        {Component::StaticType(), false, false, false},
    };
    for (const Case& c : cases) {
        // Adds the type name to a failure, which would otherwise look the same for each row.
        SCOPED_TRACE(c.type.name);
        EXPECT_EQ(c.type.runsFixedUpdate, c.fixed);
        EXPECT_EQ(c.type.runsUpdate, c.update);
        EXPECT_EQ(c.type.runsLateUpdate, c.late);
    }
    // Calling the base version, or doing nothing on some frames, does not drop a component
    // from its phases.
    auto* a = world.CreateGameObject("a")->AddComponent<Counter>();
    Counter* b = world.CreateGameObject("b")->AddComponent<CounterKind>();
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    for (Counter* c : {a, b}) {
        EXPECT_EQ(c->fixed, 10);
        // Ten consecutive frames hold five odd ones, whichever number the count starts at. Update
        // was still called in all ten.
        EXPECT_EQ(c->updates, 5);
        EXPECT_EQ(c->late, 10);
    }
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForEnable) {
    GameObject* go = world.CreateGameObject("x");
    Probe* p = probe(go, "d");
    // Disabled before any Step, so Start is still outstanding; the OnDisable this causes is
    // cleared from the log.
    p->SetEnabled(false);
    log.clear();
    world.Step(0.016f);
    EXPECT_TRUE(log.empty());
    p->SetEnabled(true);
    world.Step(0.016f);
    // Enabling calls OnEnable at once, and the overdue Start runs in the next Step ahead of
    // Update.
    EXPECT_EQ(log, (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update"}));
}

TEST_F(Lifecycle, FindRespectsActivationAndPaths) {
    GameObject* root = world.CreateGameObject("Root");
    GameObject* child = world.CreateGameObject("Child", &root->transform());
    GameObject* leaf = world.CreateGameObject("Leaf", &child->transform());
    leaf->tag = "Player";
    probe(leaf, "leaf");
    EXPECT_EQ(world.Find("Root/Child/Leaf"), leaf);
    EXPECT_EQ(world.FindWithTag("Player"), leaf);
    EXPECT_NE(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(World::PathOf(*leaf), "Root/Child/Leaf");
    // Switching off the middle object hides the leaf too, though the leaf's own flag is untouched.
    // The lookups then skip it unless their last argument asks for inactive objects.
    child->SetActive(false);
    EXPECT_EQ(world.Find("Root/Child/Leaf"), nullptr);
    EXPECT_EQ(world.Find("Root/Child/Leaf", true), leaf);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPose) {
    GameObject* a = world.CreateGameObject("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = world.CreateGameObject("b");
    b->transform().SetPosition({10, 0, 5});
    b->transform().SetParent(&a->transform());
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // Local +Z of a points to world +X: b lies 5 along world +Z, i.e. along a's local -X.
    EXPECT_NEAR(b->transform().localPosition().x, -5, 1e-4);
    // Moving the parent by -10 along X carries b from (10, 0, 5) to (0, 0, 5), which shows that b
    // now follows a through its local position.
    a->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().position().z, 5, 1e-4);
    EXPECT_NEAR(b->transform().position().x, 0, 1e-4);
}

}  // namespace
