#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"

using namespace engine;

namespace {

struct TagSearch : ::testing::Test {
    World world;
    GameObject* Make(const char* name, const char* tag) {
        GameObject* go = world.CreateGameObject(name);
        go->tag = tag;
        return go;
    }
};

// The searches answer as a walk of every object in creation order would: the earliest-made
// active match first, whatever the order the tags were set in.
TEST_F(TagSearch, FindsTheEarliestMadeActiveObjectWhateverOrderTheTagsWereSetIn) {
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = Make("b", "Player");
    GameObject* c = Make("c", "Player");
    a->tag = "Player";  // made first, tagged last
    EXPECT_EQ(world.FindWithTag("Player"), a);
    EXPECT_EQ(world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{a, b, c}));

    a->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), b);
    b->tag = "Enemy";  // moved to another list
    EXPECT_EQ(world.FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{c}));
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{b}));
    b->tag = "Enemy";  // set again as it is: listed once
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
    EXPECT_TRUE(world.FindGameObjectsWithTag("Nobody").empty());
}

TEST_F(TagSearch, DestroyedObjectsAreNotFoundFromTheRequestOnAndLeaveTheList) {
    GameObject* first = Make("first", "Enemy");
    GameObject* second = Make("second", "Enemy");
    world.Destroy(first);
    EXPECT_EQ(world.FindWithTag("Enemy"), second);  // still there until the end of the frame
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{second}));
    // A child destroyed with its parent leaves the list too.
    GameObject* child = Make("child", "Enemy");
    child->transform().SetParent(&second->transform());
    world.Destroy(second);
    world.Step(1.0f / 60);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    Make("later", "Enemy");
    EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 1u);
}

TEST_F(TagSearch, UntaggedIsEveryObjectWithoutATagAndTheTagReadsAsItsString) {
    GameObject* plain = world.CreateGameObject("plain");
    GameObject* tagged = Make("tagged", "Player");
    EXPECT_EQ(plain->tag, "Untagged");
    EXPECT_EQ(world.FindWithTag("Untagged"), plain);
    tagged->tag = "Untagged";
    EXPECT_EQ(world.FindGameObjectsWithTag("Untagged"), (std::vector<GameObject*>{plain, tagged}));
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    const std::string& text = tagged->tag;
    EXPECT_EQ(text, "Untagged");
    EXPECT_TRUE(tagged->CompareTag("Untagged"));
}

}  // namespace
