#include <gtest/gtest.h>

#include "platform/core/World.h"

using namespace engine;

namespace {

// A set to the value a transform already has keeps the cached world values of its subtree,
// yet still counts as a change for those who watch the version (physics); a real change after
// it still reaches the children.
TEST(TransformSet, TheSameValueAgainCountsAsASetAndTheNextChangeStillMovesTheChildren) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    c.SetLocalPosition({0, 0, 2});
    const Vector3 before = c.position();

    const uint32_t version = p.version();
    p.SetLocalPosition(p.localPosition());
    p.SetLocalRotation(p.localRotation());
    p.SetLocalScale(p.localScale());
    EXPECT_EQ(p.version(), version + 3);
    EXPECT_EQ(c.position(), before);

    p.SetLocalPosition({4, 2, 3});
    EXPECT_FLOAT_EQ(c.position().x, before.x + 3);
    p.SetLocalRotation(Quaternion::identity());
    EXPECT_FLOAT_EQ(c.position().z, 5);
    EXPECT_FLOAT_EQ(c.position().x, 4);
}

}  // namespace
