// The Bullet-backed world on its own: stepping, bodies, layers, triggers and contact events.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PhysicsFixtures.h"

using namespace engine;
using namespace physicstest;

namespace {

constexpr float kDt = 0.02f;

struct Sim : ::testing::Test {
    PhysicsWorld w;
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.Step(kDt);
    }
    int beganWith(BodyId x, BodyId y, bool trigger) const {
        int n = 0;
        for (const ContactPair& p : w.beganContacts())
            if (((p.a == x && p.b == y) || (p.a == y && p.b == x)) && p.trigger == trigger) ++n;
        return n;
    }
    bool touching(BodyId x, BodyId y) const {
        for (const ContactPair& p : w.contacts())
            if ((p.a == x && p.b == y) || (p.a == y && p.b == x)) return true;
        return false;
    }
};

TEST_F(Sim, FrozenCapsuleFallsOntoBoxAndRestsOnItsTop) {
    BodyId ground = AddGround(w);
    // Feet at the origin: the capsule's centre sits half its height above the body's origin.
    BodyId unit = AddUnit(w, {0.3f, 3.0f, -0.2f});
    steps(100);
    Vector3 p = w.position(unit);
    EXPECT_NEAR(p.y, 0.0f, 0.01f);
    // Frictionless landing: the contact may nudge it sideways, but only by rounding.
    EXPECT_NEAR(p.x, 0.3f, 1e-3f);
    EXPECT_NEAR(p.z, -0.2f, 1e-3f);
    EXPECT_EQ(w.rotation(unit), Quaternion::identity());
    EXPECT_NEAR(w.linearVelocity(unit).y, 0.0f, 0.05f);
    EXPECT_TRUE(touching(ground, unit));
}

// Capsule against box has its own contact routine; it must hold whichever body the dispatcher
// sees first (creation order), for lying capsules, and when the capsule's axis starts inside.
TEST(CapsuleOnBox, RestsOnTopWhateverTheOrderAxisOrDepth) {
    struct Case {
        const char* what;
        bool groundFirst;
        int axis;
        float startY;  // of the capsule's centre
        float restY;   // expected centre height at rest
    };
    const Case cases[] = {
        {"standing, ground made first", true, 1, 2.0f, 0.9f},
        {"standing, capsule made first", false, 1, 2.0f, 0.9f},
        {"lying along X", true, 0, 1.0f, 0.4f},
        {"lying along Z, capsule first", false, 2, 1.0f, 0.4f},
        {"axis starting inside the box", true, 1, 0.3f, 0.9f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDesc d = Dynamic(ShapeDesc::Capsule(0.4f, 1.8f, {}, c.axis), {0.2f, c.startY, 0.1f});
        d.freezeRotation = true;
        BodyId capsule;
        if (c.groundFirst) AddGround(w);
        capsule = w.CreateBody(d);
        if (!c.groundFirst) AddGround(w);
        for (int i = 0; i < 150; ++i) w.Step(kDt);
        EXPECT_NEAR(w.position(capsule).y, c.restY, 0.01f) << c.what;
        EXPECT_NEAR(w.linearVelocity(capsule).magnitude(), 0.0f, 0.05f) << c.what;
        EXPECT_EQ(w.contacts().size(), 1u) << c.what;
    }
}

TEST(CapsuleOnBox, AFreeCapsuleLyingOnAFaceStaysPut) {
    PhysicsWorld w;
    AddGround(w);
    // Rotation free, lying along X, dropped one end first: it tips flat and settles on the line
    // along its side.
    BodyDesc d = Dynamic(ShapeDesc::Capsule(0.3f, 2.0f, {}, 0), {0, 0.6f, 0});
    d.rotation = Quaternion::Euler(0, 0, 8);
    BodyId capsule = w.CreateBody(d);
    for (int i = 0; i < 300; ++i) w.Step(kDt);
    EXPECT_NEAR(w.position(capsule).y, 0.3f, 0.01f);
    EXPECT_LT(Quaternion::Angle(w.rotation(capsule), Quaternion::identity()), 1.0f);
    EXPECT_NEAR(w.angularVelocity(capsule).magnitude(), 0.0f, 0.01f);
}

TEST(CapsuleOnBox, WalkingIntoATurnedWallStopsAtItsSurface) {
    PhysicsWorld w;
    AddGround(w);
    const Quaternion turned = Quaternion::Euler(0, 30, 0);
    BodyDesc wall = Static(ShapeDesc::Box({0.25f, 2, 3}), {3, 2, 0});
    wall.rotation = turned;
    w.CreateBody(wall);
    BodyId unit = AddUnit(w, {0, 0, 0});
    for (int i = 0; i < 150; ++i) {
        Vector3 v = w.linearVelocity(unit);
        w.SetLinearVelocity(unit, {2, v.y, 0});
        w.Step(kDt);
    }
    // The axis stays a radius away from the wall's face (less the solver's small give).
    Vector3 axisPoint = w.position(unit) + Vector3{0, 1, 0};
    Vector3 local = Quaternion::Inverse(turned) * (axisPoint - Vector3{3, 2, 0});
    float gap = std::fabs(local.x) - 0.25f;
    EXPECT_GT(gap, 0.4f - 0.03f);
    EXPECT_LT(gap, 0.4f + 0.03f);
    // Frictionless: it slides along the face, away from its start line.
    EXPECT_GT(std::fabs(w.position(unit).z), 0.3f);
}

TEST_F(Sim, TiltedFrozenCapsuleKeepsItsExactRotation) {
    AddGround(w);
    Quaternion tilt = Quaternion::Euler(0, 90, 0);
    BodyId unit = AddUnit(w, {0, 2, 0});
    w.SetPose(unit, {0, 2, 0}, tilt);
    steps(80);
    EXPECT_EQ(w.rotation(unit), tilt);
}

TEST_F(Sim, FreeFallFollowsOneStepPerCall) {
    BodyId ball = w.CreateBody(Dynamic(ShapeDesc::Sphere(0.5f), {0, 100, 0}));
    const int n = 25;
    steps(n);
    // Semi-implicit Euler, one step of dt per call: v_n = g n dt, y_n = y_0 + g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(w.linearVelocity(ball).y, -9.81f * n * kDt, 1e-4f);
    EXPECT_NEAR(w.position(ball).y, 100.0f - 9.81f * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
}

TEST_F(Sim, VelocityWrittenEveryStepMovesByTheExpectedDistance) {
    AddGround(w);
    BodyId unit = AddUnit(w, {0, 0.0f, 0});
    steps(50);  // settle
    const Vector3 start = w.position(unit);
    for (int i = 0; i < 50; ++i) {
        Vector3 v = w.linearVelocity(unit);
        w.SetLinearVelocity(unit, {-2.0f, v.y, 1.0f});
        w.Step(kDt);
    }
    Vector3 moved = w.position(unit) - start;
    EXPECT_NEAR(moved.x, -2.0f, 1e-3f);
    EXPECT_NEAR(moved.z, 1.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 0.01f);
}

TEST_F(Sim, VelocityWithoutGravityIsExactAndDragScalesIt) {
    BodyDesc d = Dynamic(ShapeDesc::Sphere(0.5f), {0, 0, 0});
    d.useGravity = false;
    BodyId free = w.CreateBody(d);
    d.drag = 2.0f;
    d.position = {10, 0, 0};
    BodyId dragged = w.CreateBody(d);
    w.SetLinearVelocity(free, {3, 0, 0});
    w.SetLinearVelocity(dragged, {3, 0, 0});
    steps(10);
    EXPECT_NEAR(w.position(free).x, 3.0f * 10 * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(w.linearVelocity(free).x, 3.0f);
    EXPECT_NEAR(w.linearVelocity(dragged).x, 3.0f / std::pow(1.0f + 2.0f * kDt, 10.0f), 1e-4f);
}

TEST_F(Sim, VelocityOfStaticAndKinematicBodiesIsNotWritable) {
    BodyId s = w.CreateBody(Static(ShapeDesc::Box({1, 1, 1}), {}));
    BodyId k = w.CreateBody(Kinematic(ShapeDesc::Box({1, 1, 1}), {5, 0, 0}));
    w.SetLinearVelocity(s, {1, 0, 0});
    w.SetLinearVelocity(k, {1, 0, 0});
    steps(5);
    EXPECT_EQ(w.position(s), Vector3::zero());
    EXPECT_EQ(w.position(k), Vector3(5, 0, 0));
}

TEST_F(Sim, RestingContactBeginsExactlyOnce) {
    BodyId ground = AddGround(w);
    BodyId unit = AddUnit(w, {0, 1.0f, 0});
    int began = 0;
    for (int i = 0; i < 300; ++i) {
        w.Step(kDt);
        began += beganWith(ground, unit, false);
    }
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(touching(ground, unit));
}

TEST_F(Sim, ContactPairsAreOrderedByCreationAndReadTheSameWay) {
    BodyId ground = AddGround(w);
    BodyId b1 = AddUnit(w, {3, 0.5f, 0});
    BodyId b2 = AddUnit(w, {-3, 0.5f, 0});
    steps(30);
    ASSERT_EQ(w.contacts().size(), 2u);
    EXPECT_EQ(w.contacts()[0].a, ground);
    EXPECT_EQ(w.contacts()[0].b, b1);
    EXPECT_EQ(w.contacts()[1].b, b2);
    // The normal points from b (the unit) towards a (the ground): downwards.
    EXPECT_NEAR(w.contacts()[0].normal.y, -1.0f, 1e-3f);
}

TEST_F(Sim, TriggerReportsEachEntryOnceAndDoesNotStopTheBody) {
    BodyId zone = w.CreateBody(Trigger(ShapeDesc::Box({2, 0.5f, 2}), {0, 0, 0}));
    BodyDesc d = Dynamic(ShapeDesc::Sphere(0.25f), {0, 2, 0});
    d.useGravity = false;
    BodyId ball = w.CreateBody(d);
    int entries = 0, exits = 0;
    auto run = [&](Vector3 v, int n) {
        for (int i = 0; i < n; ++i) {
            w.SetLinearVelocity(ball, v);
            w.Step(kDt);
            entries += beganWith(zone, ball, true);
            for (const ContactPair& p : w.endedContacts())
                if (p.b == ball) ++exits;
        }
    };
    run({0, -5, 0}, 40);  // straight through: 2 m above to 2 m below
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_LT(w.position(ball).y, -1.0f);
    run({0, 5, 0}, 40);  // back through it: a new entry
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(exits, 2);
}

TEST_F(Sim, WhoReportsWhat) {
    // Static-static never pairs; kinematic against static reports only through a trigger;
    // a collision needs a dynamic body.
    struct Case {
        BodyType first, second;
        bool firstTrigger;
        bool reported;
    };
    const Case cases[] = {
        {BodyType::Static, BodyType::Static, false, false},  {BodyType::Static, BodyType::Static, true, false},
        {BodyType::Static, BodyType::Kinematic, false, false}, {BodyType::Static, BodyType::Kinematic, true, true},
        {BodyType::Kinematic, BodyType::Kinematic, false, false},
        {BodyType::Kinematic, BodyType::Kinematic, true, true},
        {BodyType::Static, BodyType::Dynamic, false, true},  {BodyType::Static, BodyType::Dynamic, true, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld pw;
        BodyDesc a = Static(ShapeDesc::Box({1, 1, 1}), {});
        a.type = c.first;
        a.isTrigger = c.firstTrigger;
        BodyDesc b = Static(ShapeDesc::Sphere(0.5f), {0.5f, 0, 0});
        b.type = c.second;
        b.useGravity = false;
        pw.CreateBody(a);
        pw.CreateBody(b);
        pw.Step(kDt);
        EXPECT_EQ(pw.beganContacts().size(), c.reported ? 1u : 0u)
            << int(c.first) << " " << int(c.second) << " trigger " << c.firstTrigger;
        if (c.reported && !pw.beganContacts().empty()) {
            EXPECT_EQ(pw.beganContacts()[0].trigger, c.firstTrigger);
        }
    }
}

TEST_F(Sim, LayerMatrixFiltersCollisionsAndContacts) {
    const int ghostLayer = 9;
    w.SetLayerCollision(ghostLayer, 0, false);
    EXPECT_FALSE(w.GetLayerCollision(0, ghostLayer));  // symmetric
    BodyId ground = AddGround(w);
    BodyDesc d = UnitDesc({0, 0.5f, 0});
    d.layer = ghostLayer;
    BodyId ghost = w.CreateBody(d);
    BodyId solid = AddUnit(w, {3, 0.5f, 0});
    steps(50);
    EXPECT_LT(w.position(ghost).y, -1.0f);  // fell through
    EXPECT_NEAR(w.position(solid).y, 0.0f, 0.01f);
    EXPECT_FALSE(touching(ground, ghost));
    EXPECT_TRUE(touching(ground, solid));
}

TEST_F(Sim, LayerChangeAtRunTimeTakesEffectAtOnce) {
    const int ghostLayer = 9;
    w.SetLayerCollision(ghostLayer, 0, false);
    BodyId ground = AddGround(w);
    BodyId unit = AddUnit(w, {0, 0.2f, 0});
    steps(40);
    ASSERT_TRUE(touching(ground, unit));
    // Queries see the new layer before any step...
    w.SetLayer(unit, ghostLayer);
    std::vector<BodyId> found;
    w.OverlapSphere({0, 0.5f, 0}, 0.2f, LayerMask(1u << ghostLayer), found);
    EXPECT_EQ(found, std::vector<BodyId>{unit});
    // ...and the next step ends the contact and lets it fall.
    w.Step(kDt);
    EXPECT_FALSE(touching(ground, unit));
    ASSERT_EQ(w.endedContacts().size(), 1u);
    steps(30);
    EXPECT_LT(w.position(unit).y, -0.5f);
    // Back on a colliding layer it lands on nothing (it is below the ground now), but a layer
    // matrix change brings collisions back for bodies already on that layer.
    BodyDesc d = UnitDesc({4, 0.5f, 0});
    d.layer = ghostLayer;
    BodyId late = w.CreateBody(d);
    w.SetLayerCollision(ghostLayer, 0, true);
    steps(50);
    EXPECT_NEAR(w.position(late).y, 0.0f, 0.01f);
}

TEST_F(Sim, TriggerFlagChangeAtRunTime) {
    BodyId floor = AddGround(w);
    BodyId unit = AddUnit(w, {0, 0.2f, 0});
    steps(40);
    ASSERT_NEAR(w.position(unit).y, 0.0f, 0.01f);
    // The floor opens: the same pair now touches as a trigger (a new touch), and the unit falls.
    w.SetTrigger(floor, true);
    EXPECT_TRUE(w.isTrigger(floor));
    w.Step(kDt);
    EXPECT_EQ(beganWith(floor, unit, true), 1);
    steps(60);
    EXPECT_LT(w.position(unit).y, -1.0f);
    // Closing it again stops a fresh body.
    w.SetTrigger(floor, false);
    BodyId other = AddUnit(w, {5, 0.5f, 0});
    steps(50);
    EXPECT_NEAR(w.position(other).y, 0.0f, 0.01f);
}

TEST_F(Sim, KinematicBodyPushesDynamicBodyAndIsNotPushed) {
    BodyDesc d = Dynamic(ShapeDesc::Sphere(0.5f), {2, 0, 0});
    d.useGravity = false;
    BodyId ball = w.CreateBody(d);
    BodyId pusher = w.CreateBody(Kinematic(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0, 0}));
    for (int i = 1; i <= 50; ++i) {
        w.MoveKinematic(pusher, {0.05f * i, 0, 0}, Quaternion::identity());
        w.Step(kDt);
    }
    EXPECT_FLOAT_EQ(w.position(pusher).x, 2.5f);
    EXPECT_GT(w.position(ball).x, 3.0f - 0.02f);  // kept in front of the pusher
    EXPECT_GT(w.linearVelocity(ball).x, 1.0f);
}

TEST_F(Sim, TeleportKeepsVelocityAndIsSeenByQueriesAtOnce) {
    BodyDesc d = Dynamic(ShapeDesc::Sphere(0.5f), {0, 0, 0});
    d.useGravity = false;
    BodyId ball = w.CreateBody(d);
    w.SetLinearVelocity(ball, {1, 0, 0});
    w.SetPose(ball, {20, 0, 0}, Quaternion::identity());
    EXPECT_TRUE(w.CheckSphere({20, 0, 0}, 0.1f, LayerMask::Everything()));
    EXPECT_FALSE(w.CheckSphere({0, 0, 0}, 0.1f, LayerMask::Everything()));
    w.Step(kDt);
    EXPECT_NEAR(w.position(ball).x, 20.02f, 1e-5f);
}

TEST_F(Sim, ShapeCentreOffsetAndShapeChange) {
    BodyId box = w.CreateBody(Static(ShapeDesc::Box({0.5f, 0.5f, 0.5f}, {0, 2, 0}), {1, 0, 0}));
    EXPECT_TRUE(w.CheckSphere({1, 2, 0}, 0.1f, LayerMask::Everything()));
    EXPECT_FALSE(w.CheckSphere({1, 0, 0}, 0.1f, LayerMask::Everything()));
    // Rotation turns the offset with the body.
    w.SetPose(box, {1, 0, 0}, Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(w.CheckSphere({-1, 0, 0}, 0.1f, LayerMask::Everything()));
    w.SetShape(box, ShapeDesc::Sphere(3.0f));
    EXPECT_TRUE(w.CheckSphere({3.5f, 0, 0}, 0.1f, LayerMask::Everything()));
    EXPECT_EQ(w.position(box), Vector3(1, 0, 0));
}

TEST_F(Sim, TypeChangeKeepsThePose) {
    AddGround(w);
    BodyId unit = AddUnit(w, {0, 3, 0});
    steps(10);
    Vector3 p = w.position(unit);
    w.SetType(unit, BodyType::Kinematic);
    steps(10);
    EXPECT_EQ(w.position(unit), p);  // no longer falls
    w.SetType(unit, BodyType::Dynamic);
    steps(100);
    EXPECT_NEAR(w.position(unit).y, 0.0f, 0.01f);
}

TEST_F(Sim, StaleHandlesAreRecognised) {
    BodyId a = w.CreateBody(Static(ShapeDesc::Sphere(1), {}));
    w.DestroyBody(a);
    EXPECT_FALSE(w.IsValid(a));
    EXPECT_EQ(w.bodyCount(), 0);
    BodyId b = w.CreateBody(Static(ShapeDesc::Sphere(1), {}));
    EXPECT_EQ(b.index, a.index);  // slot reused...
    EXPECT_FALSE(w.IsValid(a));   // ...under a new generation
    EXPECT_TRUE(w.IsValid(b));
    w.SetLinearVelocity(a, {1, 1, 1});  // harmless
    w.DestroyBody(a);
    EXPECT_TRUE(w.IsValid(b));
    EXPECT_FALSE(w.IsValid(BodyId{}));
}

TEST_F(Sim, DestroyedBodyEndsItsContacts) {
    BodyId ground = AddGround(w);
    BodyId unit = AddUnit(w, {0, 0.1f, 0});
    steps(20);
    ASSERT_TRUE(touching(ground, unit));
    w.DestroyBody(unit);
    w.Step(kDt);
    ASSERT_EQ(w.endedContacts().size(), 1u);
    EXPECT_EQ(w.endedContacts()[0].b, unit);
    EXPECT_TRUE(w.contacts().empty());
}

TEST_F(Sim, BadDefinitionsAreCorrected) {
    BodyDesc d = Dynamic(ShapeDesc::Box({-1, 0, NAN}), {NAN, 0, 0});
    d.mass = 0;
    d.layer = 40;
    d.rotation = {0, 0, 0, 0};
    BodyId id = w.CreateBody(d);
    ASSERT_TRUE(w.IsValid(id));
    EXPECT_EQ(w.layer(id), 0);
    EXPECT_GT(w.mass(id), 0.0f);
    EXPECT_EQ(w.rotation(id), Quaternion::identity());
    EXPECT_EQ(w.position(id), Vector3::zero());
    w.Step(kDt);
    EXPECT_TRUE(std::isfinite(w.position(id).y));
}

// Two identical runs of a busy scene give the same poses and the same contact history, bit
// for bit.
TEST(PhysicsDeterminism, IdenticalRunsGiveIdenticalResults) {
    auto run = [] {
        PhysicsWorld w;
        AddGround(w);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 30; ++i) {
            float x = static_cast<float>(i % 6) * 0.7f - 2.0f, z = static_cast<float>(i / 6) * 0.6f - 1.5f;
            BodyDesc d = i % 3 == 0 ? Dynamic(ShapeDesc::Box({0.3f, 0.2f, 0.25f}), {x, 1.0f + i * 0.3f, z})
                         : i % 3 == 1 ? Dynamic(ShapeDesc::Sphere(0.3f), {x, 1.0f + i * 0.3f, z})
                                      : UnitDesc({x, 1.0f + i * 0.3f, z});
            d.rotation = Quaternion::Euler(static_cast<float>(i * 17), static_cast<float>(i * 31), 0);
            bodies.push_back(w.CreateBody(d));
        }
        std::vector<float> trace;
        for (int s = 0; s < 200; ++s) {
            if (s == 60) w.SetLinearVelocity(bodies[4], {3, 5, 0});
            w.Step(kDt);
            for (const ContactPair& p : w.beganContacts()) trace.push_back(static_cast<float>(p.a.index * 100 + p.b.index));
        }
        for (BodyId b : bodies) {
            Vector3 p = w.position(b);
            Quaternion q = w.rotation(b);
            trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return trace;
    };
    std::vector<float> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

}  // namespace
