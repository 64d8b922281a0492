// The physics components in a World: rigid bodies, colliders, contact callbacks, the query
// facade and scene files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/data/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes every contact callback it receives into a shared journal, as "receiver<other".
class ContactLog : public Component {
    FB_COMPONENT(ContactLog, Component)
public:
    // Shared by all logs, so that the order of callbacks between objects can be checked as well.
    // While it is null, callbacks record nothing.
    static std::vector<std::string>* journal;
    std::function<void(ContactLog&, Collider&)> onContact;
    // A copy, so a test can look at the contact after the callback has returned.
    Collision last;

    void OnCollisionEnter(const Collision& c) override {
        last = c;
        note("hit", *c.collider);
    }
    void OnTriggerEnter(Collider& other) override { note("trigger", other); }

private:
    void note(const char* what, Collider& other) {
        // Without a journal the onContact hook is skipped too.
        if (!journal) return;
        std::string line = name();  // appended piecewise: GCC 12 misreports chained + at -O3
        line.append(" ").append(what).append(" ").append(other.name());
        // Lines read receiver, kind, other, as in "Hero hit Ground". The line is stored before the
        // hook runs, so a hook that disables or destroys an object does not lose the record of its
        // own call.
        journal->push_back(line);
        if (onContact) onContact(*this, other);
    }
};
std::vector<std::string>* ContactLog::journal = nullptr;
FB_REGISTER_COMPONENT(ContactLog)

// Writes a velocity every fixed step, keeping the vertical speed the body has.
class Walker : public Component {
    FB_COMPONENT(Walker, Component)
public:
    Vector3 speed;
    void FixedUpdate() override {
        // Needs a Rigidbody on the same object; the result is used unchecked. Writing x and z anew
        // every step overrides any slowing by contacts, while the kept y lets gravity go on
        // working.
        auto* rb = GetComponent<Rigidbody>();
        rb->SetVelocity({speed.x, rb->velocity().y, speed.z});
    }
};
FB_REGISTER_COMPONENT(Walker)

constexpr float kFrame = 0.02f;  // one fixed step per frame

struct Scene : ::testing::Test {
    World world;
    std::vector<std::string> log;
    void SetUp() override { ContactLog::journal = &log; }
    // Members are destroyed in reverse order, log before world, so the pointer is cleared while
    // the log still exists.
    void TearDown() override { ContactLog::journal = nullptr; }

    // Each frame is one fixed step of 0.02 s, so frames(60) simulates 1.2 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    GameObject* ground(const char* layer = "Environment") {
        GameObject* g = world.CreateGameObject("Ground");
        g->SetLayer(layer);
        // Half the thickness below zero, so the upper face is at y = 0. With no Rigidbody the
        // ground is static.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    // A fighting unit: capsule with its origin at the feet, rotation frozen.
    GameObject* unit(const char* name, Vector3 feet, const char* layer = "Player") {
        GameObject* u = world.CreateGameObject(name);
        u->SetLayer(layer);
        // Set before the collider is added, so the body starts in the right place and queries find
        // it there without a frame having run.
        u->transform().SetPosition(feet);
        auto* rb = u->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        auto* capsule = u->AddComponent<CapsuleCollider>();
        // Other tests count on these sizes: a unit at x = 2 has its sides at 1.6 and 2.4, and its
        // lowest point is at its own y.
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        return u;
    }
    static std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->name());
        return out;
    }
};

TEST_F(Scene, CapsuleFallsOntoBoxAndRestsAtTheRightHeight) {
    ground();
    GameObject* u = unit("Hero", {1, 4, 0});
    Quaternion facing = Quaternion::Euler(0, 180, 0);
    u->transform().SetRotation(facing);
    // 2.4 s, enough for the fall from 4 m and for the body to come to rest.
    frames(120);
    EXPECT_NEAR(u->transform().position().y, 0.0f, 0.01f);
    EXPECT_NEAR(u->transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(u->transform().rotation(), facing);  // frozen: not a rounding step away
    // The world bounds of the capsule sit on the ground: half height 0.9 around y 0.9.
    Bounds b = u->GetComponent<CapsuleCollider>()->bounds();
    EXPECT_NEAR(b.center.y, 0.9f, 0.01f);
    // The extent depends on the shape alone and gets a tight tolerance; the centre also depends on
    // how the body settled.
    EXPECT_NEAR(b.extents.y, 0.9f, 1e-5f);
}

TEST_F(Scene, VelocityWrittenInFixedUpdateMovesTheBodyByTheExpectedDistance) {
    ground();
    GameObject* u = unit("Hero", {0, 0, 0});
    // Lets the unit settle first, so that the distance measured from start comes from the walking
    // alone.
    frames(20);
    const Vector3 start = u->transform().position();
    u->AddComponent<Walker>()->speed = {-3, 0, 1.5f};
    frames(50);  // one second
    Vector3 moved = u->transform().position() - start;
    // 50 steps of 0.02 s make one second, so the distance covered equals the speed.
    EXPECT_NEAR(moved.x, -3.0f, 2e-3f);
    EXPECT_NEAR(moved.z, 1.5f, 2e-3f);
    EXPECT_NEAR(u->GetComponent<Rigidbody>()->velocity().x, -3.0f, 1e-4f);
}

TEST_F(Scene, CollisionEnterReachesBothObjectsOncePerTouch) {
    GameObject* g = ground();
    g->AddComponent<ContactLog>();
    // Starts half a metre up, so that the touch happens during the frames below and with some
    // falling speed.
    GameObject* u = unit("Hero", {0, 0.5f, 0});
    u->AddComponent<ContactLog>();
    frames(60);
    // The unit lies on the ground for the remaining frames, yet there is one line per object: a
    // lasting touch is not reported again. The ground, created first, is told first.
    EXPECT_EQ(log, (std::vector<std::string>{"Ground hit Hero", "Hero hit Ground"}));
    Collision seen = u->GetComponent<ContactLog>()->last;
    EXPECT_EQ(seen.gameObject, g);
    EXPECT_EQ(seen.rigidbody, nullptr);  // the ground is static
    EXPECT_NEAR(seen.contact.normal.y, 1.0f, 1e-3f);  // from the ground towards the unit
    EXPECT_LT(seen.relativeVelocity.y, -1.0f);        // it was falling when it touched
    // Jump: leaves the ground, lands again, touches anew.
    log.clear();
    u->GetComponent<Rigidbody>()->SetVelocity({0, 4, 0});
    // 1.6 s, enough to rise and come back down. The journal was emptied before the jump, so this
    // pair can only come from the landing.
    frames(80);
    EXPECT_EQ(log, (std::vector<std::string>{"Ground hit Hero", "Hero hit Ground"}));
}

TEST_F(Scene, TriggerEnterOncePerEntryOnBothObjects) {
    GameObject* zone = world.CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    zone->AddComponent<ContactLog>();
    GameObject* ball = world.CreateGameObject("Ball");
    ball->transform().SetPosition({-3, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    ball->AddComponent<ContactLog>();
    // 5 m/s for 1.2 s covers 6 m, from x = -3 to 3, straight through the zone between -1 and 1.
    // Gravity is off, since the ball would otherwise drop beneath it.
    rb->SetVelocity({5, 0, 0});
    frames(60);  // through the zone and 3 m beyond
    EXPECT_GT(ball->transform().position().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone trigger Ball", "Ball trigger Zone"}));
    rb->SetVelocity({-5, 0, 0});
    frames(60);
    // The way back adds one more pair. Leaving the zone writes nothing, or there would be more
    // than four lines.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Scene, IgnoredLayersNeitherCollideNorReport) {
    Physics::IgnoreLayerCollision(world, Layers::NameToLayer("Enemy"), Layers::NameToLayer("Environment"));
    // Asked with the layers swapped: the rule holds for the pair, whichever layer is named first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(world, Layers::NameToLayer("Environment"), Layers::NameToLayer("Enemy")));
    ground()->AddComponent<ContactLog>();
    GameObject* e = unit("Grunt", {0, 0.5f, 0}, "Enemy");
    GameObject* p = unit("Hero", {3, 0.5f, 0}, "Player");
    frames(60);
    EXPECT_LT(e->transform().position().y, -2.0f);
    EXPECT_NEAR(p->transform().position().y, 0.0f, 0.01f);
    // Only the ground keeps a log. Grunt fell through it without a line, while Hero, on another
    // layer, landed as usual.
    EXPECT_EQ(log, std::vector<std::string>{"Ground hit Hero"});
}

TEST_F(Scene, LayerChangeTakesEffectAtOnce) {
    ground();
    GameObject* e = unit("Grunt", {0, 0, 0}, "Enemy");
    frames(10);
    const LayerMask enemies = LayerMask::GetMask({"Enemy"});
    const LayerMask defaults = LayerMask::GetMask({"Default"});
    EXPECT_EQ(Physics::OverlapSphere(world, {0, 1, 0}, 0.5f, enemies).size(), 1u);
    e->SetLayer("Default");  // as a dead enemy does
    // No frame runs between the change and this query, so the layer has to reach the body
    // immediately and not with the next step.
    EXPECT_TRUE(Physics::OverlapSphere(world, {0, 1, 0}, 0.5f, enemies).empty());
    EXPECT_EQ(Physics::OverlapSphere(world, {0, 1, 0}, 0.5f, defaults).size(), 1u);
    // And the simulation: Default stops colliding with the ground.
    Physics::IgnoreLayerCollision(world, 0, Layers::NameToLayer("Environment"));
    // The unit was already resting on the ground, so the new rule has to end an existing contact
    // and not merely prevent later ones.
    frames(40);
    EXPECT_LT(e->transform().position().y, -1.0f);
}

TEST_F(Scene, TriggerFlagChangeOpensAFence) {
    ground();
    GameObject* fence = world.CreateGameObject("Fence");
    fence->transform().SetPosition({2, 1, 0});
    auto* wall = fence->AddComponent<BoxCollider>();
    wall->SetSize({0.2f, 2, 4});
    fence->AddComponent<ContactLog>();
    GameObject* u = unit("Hero", {0, 0, 0});
    u->AddComponent<Walker>()->speed = {2, 0, 0};
    // Unhindered, 2 m/s for 2 s would bring the unit to x = 4.
    frames(100);
    // Held by the closed fence: its face at x 1.9 minus the capsule's radius.
    EXPECT_NEAR(u->transform().position().x, 1.5f, 0.02f);
    EXPECT_EQ(log, std::vector<std::string>{"Fence hit Hero"});
    log.clear();
    wall->SetIsTrigger(true);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"Fence trigger Hero"});  // a new touch, of the other kind
    // The unit still walks at 2 m/s, so two more seconds take it through the opened fence and well
    // past x = 4. Crossing and leaving add no second line.
    frames(100);
    EXPECT_GT(u->transform().position().x, 4.0f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Scene, CodeMovesTeleportBodiesAndStaticColliders) {
    ground();
    GameObject* u = unit("Hero", {0, 0, 0});
    frames(20);
    u->transform().SetPosition({10, 3, 0});  // teleport
    frames(1);
    EXPECT_NEAR(u->transform().position().x, 10.0f, 1e-5f);
    EXPECT_LT(u->transform().position().y, 3.0f);  // and it falls from there
    GameObject* crate = world.CreateGameObject("Crate");
    // Added while the crate is still at the origin, so its body starts there. The query below
    // finds it at the old place because the move has not yet been passed on.
    crate->AddComponent<BoxCollider>();
    crate->transform().SetPosition({-5, 5, 0});
    EXPECT_TRUE(Physics::CheckSphere(world, {0, 0.5f, 0}, 0.1f, LayerMask::GetMask({"Default"})))
        << "moves reach the bodies at the next fixed step";
    frames(1);
    EXPECT_TRUE(Physics::CheckSphere(world, {-5, 5, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(world, {0, 0.5f, 0}, 0.1f, LayerMask::GetMask({"Default"})));
    // Scale changes reach the shape too.
    crate->transform().SetLocalScale({4, 1, 1});
    frames(1);
    // Four times as wide, the unit box reaches 2 m to each side, from x = -7 to -3, and so covers
    // -3.2. Before the change it ended at -4.5.
    EXPECT_TRUE(Physics::CheckSphere(world, {-3.2f, 5, 0}, 0.1f));
}

TEST_F(Scene, DisabledAndInactiveCollidersAreGone) {
    GameObject* a = world.CreateGameObject("A");
    auto* box = a->AddComponent<BoxCollider>();
    // The collider can be found as soon as it is added. Switching it or its object off and on
    // shows in the next query as well, with no frame between, unlike a move of the transform.
    EXPECT_TRUE(Physics::CheckBox(world, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckBox(world, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckBox(world, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    a->SetActive(false);
    EXPECT_FALSE(Physics::CheckBox(world, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    a->SetActive(true);
    // The object was made active again first, so the next check shows the effect of Destroy and
    // not of the earlier SetActive(false).
    world.Destroy(a);
    frames(1);
    EXPECT_FALSE(Physics::CheckBox(world, {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
    // Counts the bodies themselves, since a query could miss one left behind in the simulation.
    EXPECT_EQ(world.GetSubsystem<PhysicsSystem>()->physics().bodyCount(), 0);
}

TEST_F(Scene, RigidbodyRemovedLeavesAStaticColliderAndVelocitySurvivesRebuilds) {
    GameObject* b = world.CreateGameObject("Ball");
    b->transform().SetPosition({0, 10, 0});
    auto* rb = b->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));  // no collider yet: a bare body carries it
    EXPECT_FALSE(Physics::CheckSphere(world, {0, 10, 0}, 0.5f));  // and is seen by no query
    frames(10);
    // Ten steps make 0.2 s, which at 1 m/s is 0.2 m; the body moves even without a shape.
    EXPECT_NEAR(b->transform().position().x, 0.2f, 1e-5f);
    auto* sphere = b->AddComponent<SphereCollider>();  // the collider becomes the body
    // Adding the collider rebuilds the body, and the speed has to be carried over or the ball
    // would stop here.
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    frames(10);
    EXPECT_NEAR(b->transform().position().x, 0.4f, 1e-5f);
    world.Destroy(rb);
    // The component is removed in the course of this frame, so the resting place is read only
    // afterwards.
    frames(1);
    Vector3 here = b->transform().position();
    frames(10);
    // Compared exactly: a static collider must not drift at all, although the body was moving
    // until its Rigidbody went.
    EXPECT_EQ(b->transform().position(), here);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::CheckSphere(world, here, 0.1f));
}

TEST_F(Scene, KinematicBodiesAndChildCollidersFollowTheirTransforms) {
    GameObject* platform = world.CreateGameObject("Platform");
    auto* rb = platform->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    platform->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
    GameObject* sensor = world.CreateGameObject("Sensor", &platform->transform());
    sensor->transform().SetLocalPosition({0, 2, 0});
    auto* s = sensor->AddComponent<SphereCollider>();
    s->SetIsTrigger(true);
    // The sensor has no Rigidbody of its own and belongs to the one on its parent.
    EXPECT_EQ(s->attachedRigidbody(), rb);
    frames(10);
    EXPECT_EQ(platform->transform().position(), Vector3::zero());  // gravity does not move it
    // Only requests the move; the step that follows carries it out.
    rb->MovePosition({3, 0, 0});
    frames(1);
    EXPECT_TRUE(Physics::CheckSphere(world, {3, 0, 0}, 0.05f));
    // The sensor keeps its local offset of 2 m above the platform, so it is now at (3, 2, 0). It
    // is a trigger, and the query finds it all the same.
    EXPECT_TRUE(Physics::CheckSphere(world, {3, 2, 0}, 0.05f));  // the child came along
    EXPECT_FALSE(Physics::CheckSphere(world, {0, 2, 0}, 0.05f));
}

TEST_F(Scene, ReparentedColliderJoinsItsNewRigidBodyAndTriggersFromIt) {
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({4, 0, 0});
    wall->AddComponent<BoxCollider>();
    wall->AddComponent<ContactLog>();
    GameObject* carrier = world.CreateGameObject("Carrier");
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* sensor = world.CreateGameObject("Sensor");
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
    sensor->transform().SetParent(&carrier->transform());
    // The change of parent is taken up with the next frame, so attachedRigidbody is asked only
    // after it.
    frames(1);
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    // Carried into the wall, the sensor reports it: a static wall meets a moving trigger.
    for (int i = 1; i <= 40; ++i) {
        // Moves in steps of 0.1 m, ending at x = 4 in the middle of the wall. The overlap begins
        // on the way and then lasts, so it is reported once.
        rb->MovePosition({0.1f * i, 0, 0});
        frames(1);
    }
    // The journal names the object that holds the collider, Sensor, and not Carrier, which holds
    // the Rigidbody.
    EXPECT_EQ(log, std::vector<std::string>{"Wall trigger Sensor"});
}

TEST_F(Scene, FacadeQueriesAndRaycast) {
    ground();
    // No frame runs in this test, so the queries see the units exactly where they were placed,
    // before gravity moves them.
    GameObject* a = unit("A", {2, 0, 0}, "Enemy");
    GameObject* b = unit("B", {-2, 0, 0}, "Enemy");
    GameObject* c = unit("C", {0, 0, 0}, "Player");
    const LayerMask enemies = LayerMask::GetMask({"Enemy"});
    // An axis-aligned hit box 4.8 wide reaches the capsules at x = +-2 exactly at their sides.
    auto hits = Physics::OverlapBox(world, {0, 1, 0}, {1.6f, 0.5f, 1}, Quaternion::identity(), enemies);
    // The sizes are half extents: the box ends at x = 1.6, and A's side is at 2 - 0.4 = 1.6, so a
    // bare touch counts as an overlap. At 1.59 it misses by a centimetre. The results come in
    // order of creation.
    EXPECT_EQ(names(hits), (std::vector<std::string>{"A", "B"}));
    hits = Physics::OverlapBox(world, {0, 1, 0}, {1.59f, 0.5f, 1}, Quaternion::identity(), enemies);
    EXPECT_TRUE(hits.empty());
    // Without a mask the ground is found too.
    EXPECT_EQ(names(Physics::OverlapSphere(world, {0, 1, 0}, 10)), (std::vector<std::string>{"Ground", "A", "B", "C"}));

    // A ground ray from the capsule's centre down, as long as half its height plus 0.1.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, c->transform().position() + Vector3{0, 0.9f, 0}, Vector3::down(), hit, 1.0f,
                                 LayerMask::GetMask({"Environment"})));
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 0.9f + c->transform().position().y, 1e-4f);
    // Towards A, C's own capsule (containing the origin) is not hit.
    ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.transform, &a->transform());
    EXPECT_EQ(hit.rigidbody, a->GetComponent<Rigidbody>());
    // A's centre at 2 minus its radius of 0.4, measured from the ray's origin at x = 0.
    EXPECT_NEAR(hit.distance, 1.6f, 1e-4f);
    auto all = Physics::RaycastAll(world, {-5, 1, 0}, Vector3::right(), 20);
    // Starting at x = -5, outside all of them, the ray now meets C as well: B at -2.4, C at -0.4
    // and A at 1.6. At a height of 1 it passes above the ground.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].transform, &b->transform());
    // "Ignore Raycast" is left out of the default ray mask, not of overlaps.
    b->SetLayer("Ignore Raycast");
    // C and A remain.
    EXPECT_EQ(Physics::RaycastAll(world, {-5, 1, 0}, Vector3::right(), 20).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(world, {-2, 1, 0}, 0.1f).size(), 1u);
}

TEST_F(Scene, CallbacksThatDisableOrDestroyDoNotBreakTheDispatch) {
    GameObject* g = ground();
    auto* logger = g->AddComponent<ContactLog>();
    // The ground switches off the first unit's collider when it lands; the unit's own callback
    // for that touch is then not delivered.
    logger->onContact = [](ContactLog&, Collider& other) {
        if (other.name() == "A") other.SetEnabled(false);
    };
    GameObject* a = unit("A", {0, 0.2f, 0});
    a->AddComponent<ContactLog>();
    // The same height as A, so both land in the same step and B's touch is handed out after A's
    // collider was switched off.
    GameObject* b = unit("B", {3, 0.2f, 0});
    b->AddComponent<ContactLog>()->onContact = [this](ContactLog& self, Collider&) { world.Destroy(&self.gameObject()); };
    frames(30);
    // A's own line is missing because its collider was disabled first. B destroys itself inside
    // its callback, after its line was written.
    EXPECT_EQ(log, (std::vector<std::string>{"Ground hit A", "Ground hit B", "B hit Ground"}));
    EXPECT_EQ(world.Find("B"), nullptr);
}

TEST_F(Scene, ComponentsFromAScene) {
    // The process id keeps test processes that run side by side out of each other's folder.
    fs::path root = fs::path(FB_TEST_BINARY_DIR) / ("physics-assets-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the scene is loaded from it.
    std::ofstream(root / "scenes" / "Drop.json") << R"({"objects": [
        {"name": "Floor", "layer": "Environment", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "position": [0, 3, 0], "rotation": [0, 30, 0],
         "components": [{"type": "Rigidbody", "mass": 2, "drag": 0.1},
                        {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}]},
        {"name": "Pill", "layer": "Enemy", "position": [3, 2, 0],
         "components": [{"type": "Rigidbody", "freezeRotation": true, "velocity": [1, 0, 0]},
                        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "center": [0, 0.6, 0]}]},
        {"name": "Pickup", "position": [-3, 0.5, 0],
         "components": [{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}]}]})";
    Resources::SetRoot(root.string());
    ASSERT_TRUE(world.LoadSceneNow("Drop"));
    // The scene is in memory by now, so the root and the folder can go before the simulation
    // starts.
    Resources::SetRoot("");
    fs::remove_all(root);

    auto* crateRb = world.Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(crateRb->mass(), 2);
    EXPECT_FLOAT_EQ(crateRb->drag(), 0.1f);
    EXPECT_TRUE(world.Find("Pickup")->GetComponent<SphereCollider>()->isTrigger());
    frames(150);
    // The box is 1 high with its centre offset by 0.5, so its underside is at the crate's origin,
    // which comes to rest at y = 0. The pill's offset of 0.6 is likewise half its height of 1.2.
    EXPECT_NEAR(world.Find("Crate")->transform().position().y, 0.0f, 0.01f);
    EXPECT_NEAR(world.Find("Pill")->transform().position().y, 0.0f, 0.01f);
    EXPECT_GT(world.Find("Pill")->transform().position().x, 3.5f);  // kept its initial velocity
    // Every field is reflected for scene files and dumps.
    for (auto [type, field] : {std::pair{"Rigidbody", "velocity"}, {"Rigidbody", "isKinematic"},
                               {"Rigidbody", "useGravity"}, {"Rigidbody", "freezeRotation"}, {"Rigidbody", "drag"},
                               {"BoxCollider", "size"}, {"BoxCollider", "center"}, {"BoxCollider", "isTrigger"},
                               {"BoxCollider", "enabled"}, {"CapsuleCollider", "direction"},
                               {"CapsuleCollider", "height"}, {"SphereCollider", "radius"}}) {
        const TypeInfo* t = TypeRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        // Scene files name types and fields by string, so a renamed or dropped entry would not
        // show when compiling.
        EXPECT_NE(t->FindField(field), nullptr) << type << "." << field;
    }
}

TEST_F(Scene, CapsuleDirectionAndScale) {
    GameObject* o = world.CreateGameObject("Log");
    o->transform().SetLocalScale({2, 1, 1});
    auto* cap = o->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);  // along X: 2 * 2 = 4 long, radius 0.5
    Bounds b = cap->bounds();
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    // The end of the capsule is at x = 2, so 1.9 lies just inside it.
    EXPECT_TRUE(Physics::CheckSphere(world, {1.9f, 0, 0}, 0.05f));
    // The sphere comes down to y = 0.55 and clears the radius of 0.5. An upright capsule would
    // have been hit here.
    EXPECT_FALSE(Physics::CheckSphere(world, {0, 0.6f, 0}, 0.05f));
    cap->SetDirection(7);  // refused
    EXPECT_EQ(cap->direction(), 0);
}

// The same scene run twice in two worlds ends in the same place, bit for bit.
TEST(PhysicsComponentsDeterminism, TwoRunsAgree) {
    // Each run builds its own world and returns plain numbers, so the two runs have no objects in
    // common.
    auto run = [] {
        World world;
        GameObject* g = world.CreateGameObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 12; ++i) {
            GameObject* o = world.CreateGameObject(std::string("B").append(std::to_string(i)));
            // Four columns, three rows and a new height for each body: number 5 starts at x =
            // 0.45, y = 4.5, z = 0.3. The spacing is narrower than the boxes are wide, so the
            // falling bodies strike each other and any difference between the runs would grow.
            o->transform().SetPosition({(i % 4) * 0.45f, 1.0f + i * 0.7f, (i / 4) * 0.3f});
            o->transform().SetRotation(Quaternion::Euler(i * 11.0f, i * 7.0f, 0));
            o->AddComponent<Rigidbody>();
            if (i % 2)
                o->AddComponent<SphereCollider>()->SetRadius(0.3f);
            else
                o->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, 0.5f});
            bodies.push_back(o);
        }
        // A frame of 1/60 s is shorter than the fixed step of 0.02 s, so some frames run no step
        // at all, and the time carried over between frames has to agree as well.
        for (int f = 0; f < 150; ++f) world.Step(1.0f / 60.0f);
        std::vector<float> out;
        for (GameObject* o : bodies) {
            Vector3 p = o->transform().position();
            Quaternion q = o->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Compares seven floats for each of twelve bodies, 84 in all, with no tolerance.
    EXPECT_EQ(run(), run());
}

}  // namespace
