// Overlap and ray queries of the world: borders, masks, triggers, order and distances.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixtures.h"

using namespace engine;
using namespace physicstest;

namespace {

// Rows that use this stay axis-aligned, so the expected border is simply the centre plus or minus
// the half size on each axis.
const Quaternion kNoTurn = Quaternion::identity();

// One static body placed near the fixed query box. The text is printed on failure, since every row
// runs through the same two expectations.
struct BorderCase {
    const char* what;
    ShapeDesc shape;
    Vector3 position;
    Quaternion rotation;
    bool overlaps;
};

// The query: a box centred at the origin with half extents 1 (so its faces are at +-1).
TEST(PhysicsQuery, OverlapBoxAtItsExactBorders) {
    // Each component of the unit vector along a cube's diagonal: 3 * (1/3) = 1. Adding it times
    // 0.5 to the corner (1, 1, 1) puts a sphere's centre exactly 0.5 from that corner, so a radius
    // of 0.5 just touches it.
    const float s3 = 1.0f / std::sqrt(3.0f);
    // Exact touching counts as an overlap, and most touching rows have a twin 1 mm further out
    // that must miss. A box of half size 0.5 at x = 1.5 has its near face at 1.0; at 1.501 the
    // face is at 1.001. Capsule height includes both caps, so 1.8 reaches 0.9 from the centre: at
    // y = -1.9 the top end is at -1.0. The tilted capsules are turned by -45 degrees about Z,
    // which points their Y axis along the diagonal through the edge at (1, 1).
    const BorderCase cases[] = {
        {"box face on face", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.5f, 0, 0}, kNoTurn, true},
        {"box 1 mm off", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.501f, 0, 0}, kNoTurn, false},
        {"box 1 cm in", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.49f, 0, 0}, kNoTurn, true},
        {"box edge on edge", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.5f, 1.5f, 0}, kNoTurn, true},
        {"box edges 1 mm apart", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.501f, 1.501f, 0}, kNoTurn, false},
        {"box inside", ShapeDesc::Box({0.1f, 0.1f, 0.1f}), {0.2f, 0, 0}, kNoTurn, true},
        {"box around", ShapeDesc::Box({5, 5, 5}), {0, 0, 0}, kNoTurn, true},
        {"sphere on the top face", ShapeDesc::Sphere(0.5f), {0, 1.5f, 0}, kNoTurn, true},
        {"sphere 1 mm above", ShapeDesc::Sphere(0.5f), {0, 1.501f, 0}, kNoTurn, false},
        {"sphere on a corner", ShapeDesc::Sphere(0.5f), Vector3{1, 1, 1} + Vector3{s3, s3, s3} * 0.5f, kNoTurn, true},
        {"sphere 1 mm off a corner", ShapeDesc::Sphere(0.5f), Vector3{1, 1, 1} + Vector3{s3, s3, s3} * 0.501f,
         kNoTurn, false},
        {"capsule side on a face", ShapeDesc::Capsule(0.4f, 1.8f), {-1.4f, 0, 0}, kNoTurn, true},
        {"capsule 1 mm off a face", ShapeDesc::Capsule(0.4f, 1.8f), {-1.401f, 0, 0}, kNoTurn, false},
        {"capsule end on the bottom", ShapeDesc::Capsule(0.4f, 1.8f), {0, -1.9f, 0}, kNoTurn, true},
        {"capsule end 1 mm below", ShapeDesc::Capsule(0.4f, 1.8f), {0, -1.901f, 0}, kNoTurn, false},
        {"capsule along Z on a side face", ShapeDesc::Capsule(0.2f, 3, {}, 2), {1.2f, 0, 0}, kNoTurn, true},
        {"capsule along Z 1 mm off", ShapeDesc::Capsule(0.2f, 3, {}, 2), {1.201f, 0, 0}, kNoTurn, false},
        {"capsule along X across the top", ShapeDesc::Capsule(0.2f, 5, {}, 0), {0, 1.2f, 0}, kNoTurn, true},
        {"tilted capsule end on a corner edge", ShapeDesc::Capsule(0.25f, 2.5f), Vector3{1, 1, 0} + Vector3{1, 1, 0}.normalized() * 1.25f,
         Quaternion::Euler(0, 0, -45), true},
        {"tilted capsule end 1 mm off", ShapeDesc::Capsule(0.25f, 2.5f), Vector3{1, 1, 0} + Vector3{1, 1, 0}.normalized() * 1.251f,
         Quaternion::Euler(0, 0, -45), false},
        {"turned box corner touching", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1 + 0.5f * std::sqrt(2.0f), 0, 0},
         Quaternion::Euler(0, 45, 0), true},
        {"turned box corner 1 mm off", ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {1.001f + 0.5f * std::sqrt(2.0f), 0, 0},
         Quaternion::Euler(0, 45, 0), false},
    };
    for (const BorderCase& c : cases) {
        // A fresh world for each row, so that no body of an earlier row can be found.
        PhysicsWorld w;
        BodyDesc d = Static(c.shape, c.position);
        d.rotation = c.rotation;
        BodyId id = w.CreateBody(d);
        std::vector<BodyId> found;
        w.OverlapBox({0, 0, 0}, {1, 1, 1}, kNoTurn, LayerMask::Everything(), found);
        // The size check matters as well as the id: a touching body must be listed once, not once
        // per contact point or face.
        EXPECT_EQ(found.size() == 1 && found[0] == id, c.overlaps) << c.what;
        // The yes/no form must agree with the list form at the same borders, so both are held to
        // the same expected value.
        EXPECT_EQ(w.CheckBox({0, 0, 0}, {1, 1, 1}, kNoTurn, LayerMask::Everything()), c.overlaps) << c.what;
    }
}

TEST(PhysicsQuery, OverlapSphereAndCapsuleAtTheirBorders) {
    PhysicsWorld w;
    BodyId wall = w.CreateBody(Static(ShapeDesc::Box({0.5f, 2, 2}), {2.5f, 0, 0}));  // face at x = 2
    const LayerMask all = LayerMask::Everything();
    // The sphere reaches x = 1.5 + 0.5 = 2.0, exactly the wall's face; the next line stops at
    // 1.999 and misses.
    EXPECT_TRUE(w.CheckSphere({1.5f, 0, 0}, 0.5f, all));
    EXPECT_FALSE(w.CheckSphere({1.499f, 0, 0}, 0.5f, all));
    // Capsule between two points: the end spheres count, not only the segment.
    EXPECT_TRUE(w.CheckCapsule({0, 0, 0}, {1.5f, 0, 0}, 0.5f, all));
    EXPECT_FALSE(w.CheckCapsule({0, 0, 0}, {1.499f, 0, 0}, 0.5f, all));
    EXPECT_TRUE(w.CheckCapsule({1.7f, -1, 0}, {1.7f, 1, 0}, 0.3f, all));   // standing, side on the face
    // The lower end sphere is centred at y = 2.31 and the wall's nearest point is its edge at (2,
    // 2). The distance is sqrt(0.3^2 + 0.31^2), about 0.43, which is more than the radius of 0.3.
    EXPECT_FALSE(w.CheckCapsule({1.7f, 2.31f, 0}, {1.7f, 4, 0}, 0.3f, all));  // above the wall's top edge
    // Both points equal: a sphere.
    EXPECT_TRUE(w.CheckCapsule({1.6f, 0, 0}, {1.6f, 0, 0}, 0.4f, all));
    std::vector<BodyId> found;
    w.OverlapCapsule({0, 0, 0}, {1.5f, 0, 0}, 0.5f, all, found);
    EXPECT_EQ(found, std::vector<BodyId>{wall});
}

TEST(PhysicsQuery, OverlapCapsuleAgainstRoundShapes) {
    // Against round shapes the border lies where the distance between the two core segments, or
    // from the segment to the sphere's centre, equals the sum of the radii, here 0.5 + 0.5 = 1.
    // The end-to-end row shows it: the query ends at y = -1.5, and a capsule of height 3 centred
    // at y = -3 has its top there too.
    struct Case {
        const char* what;
        ShapeDesc shape;
        Vector3 position;
        bool overlaps;
    };
    // The query: a capsule of radius 0.5 from (0, -1, 0) to (0, 1, 0).
    const Case cases[] = {
        {"parallel capsule touching", ShapeDesc::Capsule(0.5f, 3), {1, 0, 0}, true},
        {"parallel capsule 1 mm off", ShapeDesc::Capsule(0.5f, 3), {1.001f, 0, 0}, false},
        {"crossing capsule touching", ShapeDesc::Capsule(0.5f, 4, {}, 0), {0, 0, 1}, true},
        {"crossing capsule 1 mm off", ShapeDesc::Capsule(0.5f, 4, {}, 0), {0, 0, 1.001f}, false},
        {"sphere on the top cap", ShapeDesc::Sphere(0.5f), {0, 2, 0}, true},
        {"sphere 1 mm above the cap", ShapeDesc::Sphere(0.5f), {0, 2.001f, 0}, false},
        {"end to end", ShapeDesc::Capsule(0.5f, 3), {0, -3, 0}, true},
        {"end to end 1 mm apart", ShapeDesc::Capsule(0.5f, 3), {0, -3.001f, 0}, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.CreateBody(Static(c.shape, c.position));
        EXPECT_EQ(w.CheckCapsule({0, -1, 0}, {0, 1, 0}, 0.5f, LayerMask::Everything()), c.overlaps) << c.what;
    }
}

TEST(PhysicsQuery, MasksTriggersAndCreationOrder) {
    PhysicsWorld w;
    // Created right to left, on three layers; one of them a trigger.
    BodyId right = w.CreateBody(Static(ShapeDesc::Sphere(0.5f), {1, 0, 0}));
    // The middle body is a trigger on its own layer, so the expected lists below also prove that
    // overlap queries do not skip triggers.
    BodyDesc t = Trigger(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0, 0});
    t.layer = 9;
    BodyId middle = w.CreateBody(t);
    BodyDesc l = Dynamic(ShapeDesc::Capsule(0.3f, 1), {-1, 0, 0});
    l.layer = 10;
    BodyId left = w.CreateBody(l);

    // One vector serves all the queries below. Each call must replace its contents, or ids from
    // the previous query would break the exact comparisons.
    std::vector<BodyId> found;
    w.OverlapBox({0, 0, 0}, {2, 1, 1}, kNoTurn, LayerMask::Everything(), found);
    // The order is that of creation, not of position: the bodies stand left, middle, right along X
    // but are listed the other way round.
    EXPECT_EQ(found, (std::vector<BodyId>{right, middle, left}));
    // Bit n of the mask selects layer n, so this takes layers 9 and 10 and leaves out the first
    // body, which is on layer 0.
    w.OverlapBox({0, 0, 0}, {2, 1, 1}, kNoTurn, LayerMask((1u << 9) | (1u << 10)), found);
    EXPECT_EQ(found, (std::vector<BodyId>{middle, left}));
    w.OverlapSphere({0, 0, 0}, 3, LayerMask(1u << 0), found);
    EXPECT_EQ(found, (std::vector<BodyId>{right}));
    // An empty mask matches nothing, and the list must come back empty although the last query
    // left an id in it.
    w.OverlapSphere({0, 0, 0}, 3, LayerMask::Nothing(), found);
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(w.CheckSphere({0, 0, 0}, 3, LayerMask(1u << 4)));
    // The layer collision matrix does not filter queries: only the query's mask does.
    w.SetLayerCollision(9, 9, false);
    w.SetLayerCollision(9, 0, false);
    EXPECT_TRUE(w.CheckSphere({0, 0, 0}, 0.1f, LayerMask(1u << 9)));
    // A destroyed body is gone from queries.
    w.DestroyBody(middle);
    // No step is run after the removal, so the query must see it at once, and the remaining bodies
    // must keep their order.
    w.OverlapBox({0, 0, 0}, {2, 1, 1}, kNoTurn, LayerMask::Everything(), found);
    EXPECT_EQ(found, (std::vector<BodyId>{right, left}));
}

TEST(PhysicsQuery, RotatedQueryBox) {
    PhysicsWorld w;
    w.CreateBody(Static(ShapeDesc::Sphere(0.1f), {1.3f, 0, 0}));  // nearest point at x = 1.2
    // A box of half size 1 reaches x = 1 unturned, and sqrt(2) along its diagonal when turned 45
    // degrees about Y.
    EXPECT_FALSE(w.CheckBox({0, 0, 0}, {1, 1, 1}, kNoTurn, LayerMask::Everything()));
    // The turned box's vertical edge reaches x = 1.414, past the sphere's nearest point at 1.2.
    EXPECT_TRUE(w.CheckBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(0, 45, 0), LayerMask::Everything()));
    // A turn about X leaves the reach along X at 1, so this fails if the rotation is applied about
    // the wrong axis.
    EXPECT_FALSE(w.CheckBox({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0), LayerMask::Everything()));
}

TEST(PhysicsQuery, RaycastDistancesPointsAndNormals) {
    PhysicsWorld w;
    BodyId ground = AddGround(w);
    BodyId ball = w.CreateBody(Static(ShapeDesc::Sphere(1), {0, 0.5f, 10}));
    BodyId pillar = w.CreateBody(Static(ShapeDesc::Capsule(0.5f, 4), {-6, 2, 0}));
    // Lying along X, this capsule spans x = -21.5 to -18.5 and its top is at y = 1.
    BodyId log = w.CreateBody(Static(ShapeDesc::Capsule(0.5f, 3, {}, 0), {-20, 0.5f, -3}));
    // An empty body means that no hit is expected; the distance and normal of such a row are not
    // read.
    struct Case {
        Vector3 origin, direction;
        float maxDistance;
        BodyId body;
        float distance;
        Vector3 normal;
    };
    // Distances are in world units, whatever the length of the direction: the second row has a
    // direction of length 3 and still expects 0.1, not 0.033. In the short row the ball's surface
    // at y = 0.6 is about 9.005 away, beyond the limit of 8.9.
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, 100, ground, 5.0f, {0, 1, 0}},
        {{3, 0.1f, 0}, {0, -3, 0}, 1, ground, 0.1f, {0, 1, 0}},          // direction need not be unit
        {{0, 0.5f, 0}, {0, 0, 1}, 100, ball, 9.0f, {0, 0, -1}},
        {{0, 2, 0}, {-1, 0, 0}, 100, pillar, 5.5f, {1, 0, 0}},
        {{0, 0.6f, 0}, {0, 0, 1}, 8.9f, BodyId{}, 0, {}},                // too short to reach the ball
        {{-6, 6, 0}, {0, -1, 0}, 100, pillar, 2.0f, {0, 1, 0}},          // onto the top cap
        {{-20, 5, -3}, {0, -1, 0}, 100, log, 4.0f, {0, 1, 0}},           // onto a lying capsule's side
        {{-25, 0.5f, -3}, {1, 0, 0}, 100, log, 3.5f, {-1, 0, 0}},        // onto its end cap
        {{0, 5, 0}, {0, 1, 0}, 100, BodyId{}, 0, {}},                   // pointing away
        {{0, 5, 0}, {0, 0, 0}, 100, BodyId{}, 0, {}},                   // no direction
    };
    for (const Case& c : cases) {
        RayHit hit;
        bool any = w.Raycast(c.origin, c.direction, c.maxDistance, LayerMask::Everything(), &hit);
        EXPECT_EQ(any, static_cast<bool>(c.body));
        // The hit is compared only when one was both reported and expected; a mismatch has already
        // failed on the line above.
        if (!any || !c.body) continue;
        EXPECT_EQ(hit.body, c.body);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Normalising here ties the point to the distance: from (3, 0.1, 0) along (0, -3, 0) at
        // distance 0.1 it is (3, 0, 0).
        Vector3 expectPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(Vector3::Distance(hit.point, expectPoint), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-3f);
    }
}

TEST(PhysicsQuery, RaycastOrderMaskTriggersAndStartInside) {
    PhysicsWorld w;
    // The farther box is created first, so sorting by distance gives a different order from
    // creation and the two cannot be confused.
    BodyDesc far = Static(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0, 6});
    BodyId farBox = w.CreateBody(far);
    BodyDesc trig = Trigger(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0, 3});
    trig.layer = 14;
    BodyId zone = w.CreateBody(trig);
    BodyId around = w.CreateBody(Static(ShapeDesc::Sphere(1), {0, 0, 0}));

    std::vector<RayHit> hits;
    w.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything(), hits);
    // The sphere around the origin is not hit: the ray starts inside it.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].body, zone);  // triggers are hit, nearest first
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_EQ(hits[1].body, farBox);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);

    RayHit hit;
    // The mask leaves out the trigger on layer 14, so the ray passes through it to the box behind.
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask(1u << 0), &hit));
    EXPECT_EQ(hit.body, farBox);
    // From outside, the sphere is the first thing hit.
    ASSERT_TRUE(w.Raycast({0, 0, -5}, {0, 0, 1}, 100, LayerMask::Everything(), &hit));
    EXPECT_EQ(hit.body, around);
    // The ray starts at z = -5 and the sphere's near side is at z = -1.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST(PhysicsQuery, ShapeBoundsInTheWorld) {
    struct Case {
        ShapeDesc shape;
        Vector3 position;
        Quaternion rotation;
        Vector3 center, extents;
    };
    // The centre is the position plus the turned offset, and the extents are those of the turned
    // shape. An offset of (0, 0, 2) turned 90 degrees about Y lands at (2, 0, 0), while the
    // sphere's extents stay 0.5. A capsule of height 3 turned 90 degrees about Z has its half
    // height of 1.5 along X.
    const Case cases[] = {
        {ShapeDesc::Box({1, 2, 3}, {0, 1, 0}), {1, 1, 1}, kNoTurn, {1, 2, 1}, {1, 2, 3}},
        {ShapeDesc::Box({1, 1, 1}), {}, Quaternion::Euler(0, 45, 0), {}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {ShapeDesc::Sphere(0.5f, {0, 0, 2}), {}, Quaternion::Euler(0, 90, 0), {2, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {ShapeDesc::Capsule(0.4f, 1.8f, {0, 0.9f, 0}), {0, 0, 0}, kNoTurn, {0, 0.9f, 0}, {0.4f, 0.9f, 0.4f}},
        {ShapeDesc::Capsule(0.5f, 3), {}, Quaternion::Euler(0, 0, 90), {}, {1.5f, 0.5f, 0.5f}},
        {ShapeDesc::Capsule(0.5f, 0.6f), {}, kNoTurn, {}, {0.5f, 0.5f, 0.5f}},  // shorter than wide: a sphere
    };
    for (const Case& c : cases) {
        // The bounds come from the shape description and a pose alone; no world or body is needed.
        Bounds b = c.shape.WorldBounds(c.position, c.rotation);
        EXPECT_NEAR(Vector3::Distance(b.center, c.center), 0.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(b.extents, c.extents), 0.0f, 1e-5f);
    }
}

}  // namespace
