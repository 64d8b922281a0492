#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayerTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "game/fight/unit/BlobShadow.h"

using namespace engine;
using namespace game;

namespace {

// The ground test against walls, edges and hard landings: only what lies under the feet
// carries the body.
struct Ground : game::testing::PlayerFixture {
    // A body in the middle of a jump, its feet at `feet`, falling at `fallSpeed`.
    void Falling(Vector3 feet, float fallSpeed) {
        MakePlayer(feet);
        movement->jumpInProgress = true;
        unitState->SetState(UNITSTATE::JUMPING);
        Steps(1);
        body->SetVelocity({0, -fallSpeed, 0});
    }
    // Steps until the jump has landed (at most `limit` steps); false when it has not.
    bool UntilLanded(int limit = 200) {
        for (int i = 0; i < limit && movement->jumpInProgress; ++i) Steps(1);
        return !movement->jumpInProgress;
    }
};

}  // namespace

TEST_F(Ground, AWallBesideTheBodyIsNotGround) {
    AddGround();
    // A 5 m wall (above any jump) whose face is at x = 1; the capsule (radius 0.4) touches it at x = 0.6.
    AddBox("Wall", {1.5f, 2.5f, 0}, {1, 5, 4});
    for (float feet : {0.6f, 1.5f, 3.5f}) {
        SCOPED_TRACE(feet);
        world = std::make_unique<World>();
        AddGround();
        AddBox("Wall", {1.5f, 2.5f, 0}, {1, 5, 4});
        MakePlayer({0.59f, feet, 0});
        EXPECT_FALSE(movement->IsGrounded());
        // No second jump against the wall...
        Action("Jump");
        Steps(1);
        EXPECT_NE(state(), UNITSTATE::JUMPING);
    }
    // ...and a jump into it comes down on the floor only.
    world = std::make_unique<World>();
    AddGround();
    AddBox("Wall", {1.5f, 2.5f, 0}, {1, 5, 4});
    MakePlayer({0.59f, 0, 0});
    Settle();
    ASSERT_TRUE(movement->IsGrounded());
    Direction(-1, 0);  // towards world +X, into the wall
    Action("Jump");
    Steps(1);
    ASSERT_TRUE(movement->jumpInProgress);
    float highest = 0;
    while (movement->jumpInProgress && world->time.time < 3) {
        Steps(1);
        highest = std::max(highest, position().y);
        if (!movement->jumpInProgress) {
            EXPECT_NEAR(position().y, 0, 0.01f);
        }
    }
    EXPECT_FALSE(movement->jumpInProgress);
    EXPECT_GT(highest, 1.0f);
    EXPECT_LT(position().x, 0.61f);
}

TEST_F(Ground, OnACrateEdgeTheBodyStandsOrDropsOffAtOnce) {
    struct Case {
        float beyondEdge;  // how far the axis lands past the crate's edge
        bool stands;
    } const cases[] = {{-0.05f, true}, {-0.01f, true}, {0.01f, false}, {0.1f, false}, {0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyondEdge);
        world = std::make_unique<World>();
        AddGround();
        AddBox("Crate", {0, 0.5f, 0}, {1, 1, 1});  // its edge at x = 0.5, its top at y = 1
        Falling({0.5f + c.beyondEdge, 1.4f, 0}, 3);
        Steps(25);  // half a second
        if (c.stands) {
            EXPECT_NEAR(position().y, 1, 0.002f);
            EXPECT_NEAR(position().x, 0.5f + c.beyondEdge, 0.002f);
            Steps(100);  // and stays there
            EXPECT_NEAR(position().x, 0.5f + c.beyondEdge, 0.002f);
        } else {
            EXPECT_NEAR(position().y, 0, 0.01f);  // down on the floor already
            EXPECT_GT(position().x, 0.5f + kRadius);
        }
    }
}

TEST_F(Ground, AHardLandingTouchesDownOnTheSurface) {
    struct Case {
        const char* what;
        float surface;
    } const cases[] = {{"floor", 0}, {"crate", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        AddGround();
        if (c.surface > 0) AddBox("Crate", {0, 0.5f, 0}, {2, 1, 2});
        Falling({0, c.surface + 2.5f, 0}, 9);
        ASSERT_TRUE(UntilLanded());
        EXPECT_NEAR(position().y, c.surface, 1e-3f);
        float lowest = position().y;
        for (int i = 0; i < 10; ++i) {
            Steps(1);
            lowest = std::min(lowest, position().y);
        }
        EXPECT_GT(lowest, c.surface - 0.005f);
    }
}

TEST_F(Ground, TheBlobShadowLiesOnTheSurfaceBelowAndFadesWithHeight) {
    AddGround();
    AddBox("Crate", {3, 0.5f, 0}, {2, 1, 2});
    MakePlayer();
    auto* blob = player->AddComponent<BlobShadow>();
    blob->groundLayers = LayerMask::GetMask({"Environment"});
    Settle();
    auto discs = [&] { return player->GetComponentsInChildren<MeshRenderer>(); };
    ASSERT_FALSE(discs().empty());
    auto darkest = [&] {
        float a = 0;
        for (MeshRenderer* r : discs()) a = std::max(a, r->enabled() ? r->material().GetColor().a : 0.0f);
        return a;
    };
    const float standing = darkest();
    for (MeshRenderer* r : discs()) {
        EXPECT_TRUE(r->enabled());
        EXPECT_NEAR(r->transform().position().y, 0, 0.03f);  // on the street
        EXPECT_FALSE(r->castShadows);
    }
    // In the air above the crate: on the crate's top, fainter.
    body->MovePosition({3, 2.5f, 0});
    Steps(1);
    for (MeshRenderer* r : discs()) EXPECT_NEAR(r->transform().position().y, 1, 0.03f);
    EXPECT_LT(darkest(), standing);
    EXPECT_GT(darkest(), 0);
    // Over nothing near enough: no shadow.
    body->MovePosition({3, 30, 0});
    Steps(1);
    EXPECT_EQ(darkest(), 0);
}
