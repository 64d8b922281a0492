/*
 * Checks which enemies get a nameplate on the screen and how plates that would overlap are spread
 * out. The fixture builds a camera, a canvas and the nameplates component, then the tests place
 * enemies, step the world and read the result back. That result is the component's own count of
 * shown plates and the anchored positions of its active children. Plates are laid out while the
 * world steps, so a change to health or clearance shows only after the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EnemyTestSupport.h"
#include "game/hud/EnemyNameplates.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using namespace engine;
using namespace game;

namespace {

struct Plates : game::testing::EnemyFixture {
    EnemyNameplates* plates = nullptr;
    void SetUp() override {
        // Comes first, because the base creates the world that everything below is added to.
        EnemyFixture::SetUp();
        GameObject* cam = world->CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 2, -10});
        cam->AddComponent<Camera>();
        GameObject* ui = world->CreateGameObject("UI");
        ui->AddComponent<Canvas>();
        // Kept asleep until the template is set, so that the component does not start without one.
        GameObject* holder = world->CreateAsleep("Nameplates", &ui->transform());
        holder->AddComponent<RectTransform>();
        plates = holder->AddComponent<EnemyNameplates>();
        plates->plateTemplate = Resources::Load<Prefab>("ui/EnemyPlate");
        world->Wake(*holder);
        AddGround();
        MakePlayer({30, 0, 0});  // out of sight: the enemies stand where they are put
    }
    // Inactive children are left out, so the size can be compared with the component's own count.
    // The cast relies on each child having a RectTransform.
    std::vector<Vector2> Shown() const {
        std::vector<Vector2> out;
        for (Transform* child : plates->transform().children())
            if (child->gameObject().activeSelf())
                out.push_back(static_cast<RectTransform&>(*child).anchoredPosition());
        return out;
    }
};

}  // namespace

TEST_F(Plates, EveryLivingEnemyOnScreenHasItsPlateAndTheDeadLoseTheirs) {
    EnemyAI* a = MakeEnemy("A", {-2, 0, 0});
    EnemyAI* b = MakeEnemy("B", {2, 0, 0});
    MakeEnemy("Far", {0, 0, -30});  // behind the camera
    a->enemyName = "RAZOR";
    Steps(2);
    EXPECT_EQ(plates->shown, 2);
    // 15 of 20 health points remain, so B is hurt but alive and must still have its plate at the
    // end.
    HealthOf(b)->SubstractHealth(5);
    Steps(1);
    bool razor = false;
    for (Transform* child : plates->transform().children()) {
        // The order of the children is not assumed: one matching text among all the plates is
        // enough, and a child without a text is passed over.
        auto* name = child->gameObject().GetComponentInChildren<Text>();
        razor = razor || (name && name->text == "RAZOR");
    }
    EXPECT_TRUE(razor);
    HealthOf(a)->SubstractHealth(100);
    Steps(1);
    EXPECT_EQ(plates->shown, 1);
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(Plates, PlatesOfEnemiesOnOneSpotStackInsteadOfCovering) {
    for (const char* n : {"A", "B", "C"}) MakeEnemy(n, {0, 0, 0});
    Steps(2);
    ASSERT_EQ(plates->shown, 3);
    std::vector<Vector2> at = Shown();
    ASSERT_EQ(at.size(), 3u);
    // The order of the children says nothing about height, so the positions are sorted before
    // neighbours are compared.
    std::sort(at.begin(), at.end(), [](Vector2 p, Vector2 q) { return p.y < q.y; });
    EXPECT_GE(at[1].y - at[0].y, 39.0f);  // a plate's height apart
    EXPECT_GE(at[2].y - at[1].y, 39.0f);
}

// The HUD's bars at the top of the screen: plates stacked up towards them stop below them.
TEST_F(Plates, StackedPlatesStayBelowTheHudsBars) {
    for (const char* n : {"A", "B", "C", "D"}) MakeEnemy(n, {0, 0, 0});
    Steps(2);
    ASSERT_EQ(plates->shown, 4);
    std::vector<Vector2> free = Shown();
    const float highest = std::max_element(free.begin(), free.end(), [](Vector2 p, Vector2 q) { return p.y < q.y; })->y;
    Canvas* canvas = plates->GetComponentInParent<Canvas>();
    // Screen pixels divided by the canvas scale give canvas units, the same units as the anchored
    // positions.
    const float height = static_cast<float>(world->screen.height) / canvas->scaleFactor();
    // Leave room for two plates between the lowest one and the bars.
    plates->topClearance = height - highest + 60.0f;
    Steps(1);
    const float ceiling = height - plates->topClearance;
    std::vector<float> ys;
    for (Transform* child : plates->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto& r = static_cast<RectTransform&>(*child);
        // The top edge, not the anchor, must stay below the ceiling. The part of a plate above its
        // anchor is its height times 1 - pivot: with a height of 40 and a pivot of 0.5, that is
        // 20.
        EXPECT_LE(r.anchoredPosition().y + r.sizeDelta().y * (1.0f - r.pivot().y), ceiling + 0.01f);
        ys.push_back(r.anchoredPosition().y);
    }
    EXPECT_EQ(plates->shown, 4) << "every plate still shows";
    // Pushed against the bars, the plates that found no room above go below: none covers another.
    std::sort(ys.begin(), ys.end());
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 39.0f) << i;
}
