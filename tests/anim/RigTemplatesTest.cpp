// The character templates: dressed humanoid rigs that every clip of their controller can play.

#include <gtest/gtest.h>

#include <set>

#include "examples/AnimationViewer.h"
#include "platform/anim/HumanoidBones.h"
#include "platform/anim/HumanoidLook.h"
#include "platform/core/Log.h"
#include "platform/data/Prefab.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Selects by name alone and loads nothing. rfind with position 0 can match only at the start of
// the string, so it works as a starts-with test.
std::vector<std::string> Characters() {
    std::vector<std::string> out;
    for (const std::string& n : Resources::List<Prefab>())
        if (n.rfind("characters/", 0) == 0) out.push_back(n);
    return out;
}

// A missing prefab records a failure and gives null instead of ending the test, because
// EXPECT_TRUE carries on. A caller that goes on to use the model has to check the pointer itself.
GameObject* Make(World& world, const std::string& name) {
    auto prefab = Resources::Load<Prefab>(name);
    EXPECT_TRUE(prefab) << name;
    return prefab ? Instantiate(world, *prefab) : nullptr;
}

TEST(RigTemplates, TheCastIsComplete) {
    auto names = Characters();
    // Counts by prefix, so "characters/Player" takes in Player1 and every other name that begins
    // that way.
    auto count = [&](const char* prefix) {
        return std::count_if(names.begin(), names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("characters/Player"), 8);
    // A lower bound, unlike its neighbours: another enemy passes, while a ninth player fails the
    // test.
    EXPECT_GE(count("characters/Enemy"), 4);
    EXPECT_EQ(count("characters/Contestant"), 5);
    EXPECT_EQ(count("characters/Doll"), 1);
}

TEST(RigTemplates, EveryCharacterPlaysEveryStateOfItsControllerWithoutAFault) {
    for (const std::string& name : Characters()) {
        SCOPED_TRACE(name);
        // Each character gets its own log and world, so one character's messages can't fail the
        // next. The log is declared before the world and therefore outlives it.
        LogCapture log;
        World world;
        GameObject* model = Make(world, name);
        ASSERT_TRUE(model);
        Animator* animator = model->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller);
        animator->eventListener = [](const AnimationEvent&) {};  // no fighting logic here
        for (const HumanoidBones::BoneInfo& b : HumanoidBones::All) {
            Transform* bone = animator->FindBone(b.name);
            ASSERT_TRUE(bone) << b.name;
            if (!b.parent.empty()) {
                EXPECT_EQ(bone->parent()->gameObject().name, b.parent) << b.name;
            }
        }
        EXPECT_GT(model->GetComponentsInChildren<MeshRenderer>().size(), 30u);
        // The states run back to back on the same animator, each for 40 steps of 1/30 s, about
        // 1.33 s. Nothing is reset in between, so each one starts from wherever the last left the
        // rig.
        for (const AnimatorState& s : animator->controller->states) {
            animator->Play(s.name);
            for (int i = 0; i < 40; ++i) world.Step(1.0f / 30);
        }
        // Comparing with an empty list, not just checking the size, makes a failure print the
        // logged lines.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    }
}

TEST(RigTemplates, ModelsFaceTheWayTheirUnitsExpect) {
    // The player's root faces +Z when it looks right along the street (-X); an enemy's root
    // faces -Z then. Either way the model itself must look along the street.
    struct Case {
        const char* name;
        Quaternion root;
    } cases[] = {{"characters/Player1", Quaternion::identity()}, {"characters/EnemyThug", Quaternion::Euler(0, 180, 0)}};
    for (const Case& c : cases) {
        World world;
        GameObject* root = world.CreateGameObject("Unit");
        root->transform().SetRotation(c.root);
        auto prefab = Resources::Load<Prefab>(c.name);
        ASSERT_TRUE(prefab);
        GameObject* model = Instantiate(world, *prefab, &root->transform());
        ASSERT_TRUE(model);
        // The root's turn counts here. The enemy's root is turned by 180 degrees, so its model
        // must point along +X inside the root to come out at -X; the player's must point along -X
        // already.
        Vector3 facing = model->transform().forward();
        EXPECT_NEAR(facing.x, -1, 1e-4f) << c.name;
    }
}

TEST(RigTemplates, RootMotionMovesTheModelWhichTheGameResets) {
    World world;
    GameObject* model = Make(world, "characters/Player1");
    Animator* animator = model->GetComponent<Animator>();
    animator->eventListener = [](const AnimationEvent&) {};
    ASSERT_TRUE(animator->applyRootMotion);
    world.Step(1.0f / 60);
    // Taken after one step, so anything the first update does to the position is not counted as
    // movement from the punch.
    Vector3 start = model->transform().localPosition();
    animator->SetTrigger("Punch2");  // the cross steps in
    Vector3 furthest = start;
    // Samples 12 frames, 0.2 s, and keeps the one farthest from the start, since the last frame
    // need not be the peak. Squared lengths order the same way as lengths.
    for (int i = 0; i < 12; ++i) {
        world.Step(1.0f / 60);
        Vector3 p = model->transform().localPosition();
        if ((p - start).sqrMagnitude() > (furthest - start).sqrMagnitude()) furthest = p;
    }
    // Forward for this model is -X in its parent; height never comes with it.
    EXPECT_LT(furthest.x - start.x, -0.03f);
    // Exact on purpose: even a rounding-sized change in height fails.
    EXPECT_EQ(furthest.y, start.y);
}

TEST(RigTemplates, ProportionsChangeTheUpperBodyButNeverTheHipHeight) {
    World world;
    GameObject* a = world.CreateGameObject("A");
    a->AddComponent<HumanoidLook>();
    // Fields are read before Awake in a scene; set them on a sleeping object the same way.
    GameObject* c = world.CreateAsleep("C", nullptr);
    HumanoidLook* look = c->AddComponent<HumanoidLook>();
    look->shoulders = 1.3f;
    look->reach = 1.2f;
    look->torso = 1.1f;
    look->number = 407;
    world.Wake(*c);
    HumanoidLook* standard = a->GetComponent<HumanoidLook>();
    EXPECT_EQ(look->Bone("Hips")->localPosition(), standard->Bone("Hips")->localPosition());
    // The foot is compared by position(), not localPosition(), so a change in any leg bone above
    // it would show up too.
    EXPECT_EQ(look->Bone("LeftFoot")->position(), standard->Bone("LeftFoot")->position());
    // The factors sit just under the settings, 1.25 for shoulders of 1.3 and 1.15 for a reach of
    // 1.2. The hand's y is negative, so a longer arm gives a smaller value: -0.25 would become
    // -0.30, below -0.2875.
    EXPECT_GT(look->Bone("RightUpperArm")->localPosition().x, standard->Bone("RightUpperArm")->localPosition().x * 1.25f);
    EXPECT_LT(look->Bone("RightHand")->localPosition().y, standard->Bone("RightHand")->localPosition().y * 1.15f);
    // Three digits on the front and three on the back: 4 + 6 + 3 segments each side.
    int segments = 0;
    // Looks only at direct children of the chest; each comparison adds 0 or 1.
    for (Transform* t : look->Bone("Chest")->children()) segments += t->gameObject().name == "Digit";
    EXPECT_EQ(segments, 2 * (4 + 6 + 3));
}

TEST(AnimationViewerScene, StepsThroughEveryStateOfEveryRig) {
    LogCapture log;
    World world;
    LoadReport report;
    ASSERT_TRUE(LoadSceneFile(world, Resources::FindFile("scenes/AnimationViewer.json"), &report));
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    world.Step(1.0f / 60);
    GameObject* viewerObject = world.Find("Viewer");
    ASSERT_TRUE(viewerObject);
    AnimationViewer* viewer = viewerObject->GetComponent<AnimationViewer>();
    ASSERT_TRUE(viewer && viewer->rigs.size() >= 19u);
    Text* title = viewer->title.get();
    ASSERT_TRUE(title);
    EXPECT_NE(title->text.find("Player1  -  Idle"), std::string::npos) << title->text;
    std::set<std::string> seen;
    // r only counts the rounds. The rig on show comes from the viewer's own index, so NextRig must
    // advance it by one each time and return to 0 after the last.
    for (size_t r = 0; r < viewer->rigs.size(); ++r) {
        Animator* shown = viewer->rigs[viewer->rig].get();
        ASSERT_TRUE(shown && shown->gameObject().activeInHierarchy());
        for (size_t s = 0; s < shown->controller->states.size(); ++s) {
            world.Step(1.0f / 30);
            // Recorded before NextState, so the state a rig opens with is included. The rig's name
            // is part of the key, so Idle on two rigs counts twice, while a state that comes up
            // again on one rig adds nothing.
            seen.insert(shown->gameObject().name + "/" + shown->currentStateName());
            viewer->NextState();
        }
        viewer->NextRig();
    }
    EXPECT_GT(seen.size(), 150u);
    EXPECT_EQ(viewer->rig, 0);  // wrapped round
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
