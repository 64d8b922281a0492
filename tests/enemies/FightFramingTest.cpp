#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/GameFixture.h"
#include "../frame/LevelBot.h"
#include "game/menus/FarstScren.h"
#include "game/fight/enemies/EnemyAI.h"
#include "game/fight/items/BreakableObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/AdSafeArea.h"
#include "platform/ui/RectTransform.h"
#include "game/fight/player/PlayerMovement.h"

using namespace engine;

namespace {

// What the player sees of a fight in "LEVEL 1": the fighters projected through the game camera
// onto the screen, against the touch controls of the HUD laid out for the same screen.
struct FightFraming : game::testing::ShippedGameFixture {
    struct Box {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        void Add(Vector3 p) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        std::string Str() const {
            std::ostringstream s;
            s << "(" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1 << ")";
            return s.str();
        }
    };
    struct Screen {
        int w, h;
    };
    static constexpr Screen kScreens[] = {{1280, 720}, {2340, 1080}};


    void Load(int w, int h) {
        world->screen.width = w;
        world->screen.height = h;
        ASSERT_TRUE(world->LoadSceneNow("LEVEL 1"));
        StepSeconds(1.0f);
        auto* first = world->FindObjectOfType<game::FarstScren>();
        ASSERT_NE(first, nullptr);
        first->DisableAllScreens();  // the PLAY button
        Step(2);
        ASSERT_TRUE(Find("UI/TouchScreenControls")->activeInHierarchy());
        player = world->FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        camera = Camera::main(*world);
        ASSERT_NE(camera, nullptr);
    }

    // The drawn parts of the stick and the action buttons, the two health bars and the hit
    // counter, in screen pixels.
    std::vector<std::pair<std::string, Box>> Controls() {
        std::vector<std::pair<std::string, Box>> out;
        for (const char* path : {"TouchScreenControls/Joystick/Base", "TouchScreenControls/Punch/Ring",
                                 "TouchScreenControls/Kick/Ring", "TouchScreenControls/Jump/Ring",
                                 "TouchScreenControls/Run/Ring", "TouchScreenControls/Defend/Ring", "HUD/PlayerBar",
                                 "HUD/EnemyBar", "HUD/Combo"}) {
            GameObject* go = Find(std::string("UI/") + path);
            EXPECT_NE(go, nullptr) << path;
            if (!go) continue;
            auto* rt = dynamic_cast<RectTransform*>(&go->transform());
            EXPECT_NE(rt, nullptr) << path;
            if (!rt) continue;
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            Box b;
            for (const Vector3& c : corners) b.Add(c);
            out.emplace_back(path, b);
        }
        return out;
    }

    // A standing fighter (capsule of radius 0.32 and height 1.8 at its feet `at`) on the screen.
    Box Fighter(Vector3 at) const {
        Box b;
        for (float dx : {-0.32f, 0.32f})
            for (float dz : {-0.32f, 0.32f})
                for (float y : {0.0f, 1.8f}) b.Add(camera->WorldToScreenPoint(at + Vector3{dx, y, dz}));
        return b;
    }

    // Where a fighter shows: on the screen, and under none of the controls and bars.
    void ExpectClear(const Box& f, const std::string& what) {
        const float w = static_cast<float>(world->screen.width), h = static_cast<float>(world->screen.height);
        EXPECT_TRUE(f.x0 > 0 && f.x1 < w && f.y0 > 0 && f.y1 < h) << what << " at " << f.Str();
        for (const auto& [name, c] : controls) EXPECT_FALSE(f.Overlaps(c)) << what << " under " << name << " " << c.Str() << " at " << f.Str();
    }

    // The player on the near, middle and far side of the lane, facing either way, with enemies
    // engaging it or closing in ahead and behind: all on screen and clear of `controls`.
    void ExpectTheLaneClear(const std::string& screen) {
        for (float z : {-2.4f, 0.0f, 2.6f})
            for (game::DIRECTION facing : {game::DIRECTION::Right, game::DIRECTION::Left}) {
                const Vector3 p{-4.0f, 0, z};
                StandPlayer(p, facing);
                const float ahead = facing == game::DIRECTION::Right ? -1.0f : 1.0f;  // screen right is world -X
                std::ostringstream what;
                what << screen << " player z " << z << (ahead < 0 ? " facing right" : " facing left");
                ExpectClear(Fighter(player->transform().position()), what.str() + ": player");
                for (float dx : {0.9f, 1.3f, 2.0f, 3.0f, 4.0f, -0.9f, -1.3f, -2.0f, -3.0f})
                    for (float dz : {-2.0f, -1.0f, 0.0f, 1.5f}) {
                        const Vector3 e{p.x + ahead * dx, 0, std::clamp(p.z + dz, -3.0f, 3.0f)};
                        std::ostringstream who;
                        who << what.str() << ": enemy " << dx << " ahead, " << dz << " deeper";
                        ExpectClear(Fighter(e), who.str());
                    }
            }
    }

    void StandPlayer(Vector3 at, game::DIRECTION facing) {
        player->transform().SetPosition(at);
        auto* movement = player->GetComponent<game::PlayerMovement>();
        ASSERT_NE(movement, nullptr);
        movement->currentDirection = facing;
        StepSeconds(2.5f);  // the follow and its lead settle
    }

    GameObject* player = nullptr;
    Camera* camera = nullptr;
    std::vector<std::pair<std::string, Box>> controls;
};

// The player where the streets' fights happen (the near, middle and far side of the lane),
// facing either way, with enemies engaging it (within reach, on either side) or closing in at
// a medium distance ahead and behind, nearer the camera and further back: none of them stands
// under the stick or a button, on a 16:9 screen and on a wide phone alike.
TEST_F(FightFraming, FightersStayClearOfTheTouchControls) {
    for (const Screen& s : kScreens) {
        Load(s.w, s.h);
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) ai->gameObject().SetActive(false);
        controls = Controls();
        ASSERT_EQ(controls.size(), 9u);
        ExpectTheLaneClear(std::to_string(s.w) + "x" + std::to_string(s.h));
        world.reset();
        world = std::make_unique<World>();
    }
}

// The first fight played by the bot: at every tenth frame the player and the enemies close to
// it (those it is fighting or that are closing in) are on screen and clear of the controls.
TEST_F(FightFraming, ThePlayedFirstFightStaysClearOfTheTouchControls) {
    Load(1280, 720);
    controls = Controls();
    auto* input = world->GetSubsystem<Input>();
    ASSERT_NE(input, nullptr);
    game::testing::LevelBot bot(*world, *input, false);
    int looked = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        bot.Decide(frame);
        Step();
        if (frame % 10 || frame < 60) continue;
        const Vector3 p = player->transform().position();
        ExpectClear(Fighter(p), "player at frame " + std::to_string(frame));
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) {
            if (ai->isDead || !ai->gameObject().activeInHierarchy()) continue;
            const Vector3 e = ai->transform().position();
            if (std::fabs(e.x - p.x) > 4.0f || std::fabs(e.z - p.z) > 1.5f || e.y > 0.3f) continue;  // far off, or in the air
            ++looked;
            ExpectClear(Fighter(e), ai->gameObject().name + " at frame " + std::to_string(frame));
        }
    }
    EXPECT_GT(looked, 20);  // the fight was looked at, not just the walk
}

// The HUD keeps its landscape layout on any screen shape: in a tall window, on a 4:3 tablet,
// on a 16:9 screen and on a wide phone, the stick, the buttons, the bars, the hit counter and
// the top-right buttons are all on the screen and none covers another.
TEST_F(FightFraming, TheHudsPartsNeverCoverEachOtherWhateverTheScreensShape) {
    const Screen shapes[] = {{720, 1280}, {1080, 2340}, {1024, 768}, {1280, 720}, {2340, 1080}};
    for (const Screen& s : shapes) {
        Load(s.w, s.h);
        std::vector<std::pair<std::string, Box>> parts = Controls();
        for (const char* path : {"UI/HUD/Badge", "UI/HUD/End", "UI/HUD/Pause/Button"}) {
            GameObject* go = Find(path);
            ASSERT_NE(go, nullptr) << path;
            Vector3 corners[4];
            dynamic_cast<RectTransform&>(go->transform()).GetWorldCorners(corners);
            Box b;
            for (const Vector3& c : corners) b.Add(c);
            parts.emplace_back(path, b);
        }
        ASSERT_EQ(parts.size(), 12u);
        const std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Box& a = parts[i].second;
            EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= s.w && a.y1 <= s.h) << screen << " " << parts[i].first << " " << a.Str();
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(a.Overlaps(parts[j].second)) << screen << " " << parts[i].first << " over " << parts[j].first;
        }
        // The buttons are no smaller than on the reference screen's shorter side would make them:
        // in the tall window the whole 1280-unit width fits the screen's width.
        const Box punch = parts[1].second;
        EXPECT_NEAR(punch.x1 - punch.x0, 140.0f * std::min(s.w / 1280.0f, s.h / 720.0f), 0.5f) << screen;
        world.reset();
        world = std::make_unique<World>();
    }
}

// With a banner ad at the bottom the touch controls stand beside or above it (a tap meant for
// KICK never opens an ad) - on a 4:3 screen they step up together, and the view with them - and
// the fight stays clear of the banner and of the controls.
TEST_F(FightFraming, WithABannerShownTheControlsStandClearOfItAndTheFightClearOfBoth) {
    for (const Screen& s : {Screen{1280, 720}, Screen{2340, 1080}, Screen{1024, 768}}) {
        Load(s.w, s.h);
        AdScreen& ads = Services::Of(*world).ads().screen();
        AdScreen::Banner& banner = ads.BannerFor(4, "banner");
        banner.loaded = banner.wanted = true;
        ads.BannersChanged();
        Step(2);
        for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) ai->gameObject().SetActive(false);
        controls = Controls();
        ASSERT_EQ(controls.size(), 9u);
        const std::vector<Rect> rects = Services::Of(*world).ads().BannerRects();
        ASSERT_EQ(rects.size(), 1u);
        Box band;
        band.Add({rects[0].xMin(), rects[0].yMin(), 0});
        band.Add({rects[0].xMax(), rects[0].yMax(), 0});
        for (const auto& [name, c] : controls) EXPECT_FALSE(c.Overlaps(band)) << s.w << "x" << s.h << " " << name << " " << c.Str();
        controls.emplace_back("the banner", band);
        const float lift = AdSafeArea::LargestLiftPixels(*world);
        if (s.w * 9 < s.h * 16) {
            // Narrower than 16:9 (where the fight's framing is not checked): the controls stepped
            // up, and the view with them.
            EXPECT_GT(lift, 0);
            StepSeconds(1);
            EXPECT_NEAR(camera->lensShift.y * s.h, lift, 0.5f);
        } else {
            EXPECT_EQ(lift, 0) << s.w << "x" << s.h << ": the controls stand beside the banner";
            ExpectTheLaneClear(std::to_string(s.w) + "x" + std::to_string(s.h) + " with a banner");
        }
        world.reset();
        world = std::make_unique<World>();
    }
}

// Crates, barrels and the street's solid props never stand between the camera and a fighter in
// the lane: wherever one is, a player in the lane beside it is not hidden behind it.
TEST_F(FightFraming, NoPropStandsBetweenTheCameraAndTheFight) {
    Load(1280, 720);
    for (auto* ai : world->FindObjectsOfType<game::EnemyAI>()) ai->gameObject().SetActive(false);
    std::vector<Collider*> props;
    for (auto* b : world->FindObjectsOfType<game::BreakableObject>())
        if (auto* c = b->GetComponent<Collider>()) props.push_back(c);
    for (const char* group : {"Props"})
        if (GameObject* g = Find(group))
            for (Transform* t : g->transform().children())
                if (auto* c = t->gameObject().GetComponent<Collider>()) props.push_back(c);
    ASSERT_GE(props.size(), 10u);
    for (Collider* prop : props) {
        const Bounds b = prop->bounds();
        for (float z : {-2.4f, 0.0f, 2.6f}) {
            const Vector3 p{b.center.x, 0, z};
            StandPlayer(p, game::DIRECTION::Right);
            const Box fighter = Fighter(player->transform().position());
            Box seen;
            const Vector3 lo = b.min(), hi = b.max();
            for (float x : {lo.x, hi.x})
                for (float y : {lo.y, hi.y})
                    for (float pz : {lo.z, hi.z}) seen.Add(camera->WorldToScreenPoint({x, y, pz}));
            const bool nearer = hi.z > player->transform().position().z;  // reaches in front of the body
            EXPECT_FALSE(nearer && seen.Overlaps(fighter))
                << prop->gameObject().name << " at z " << b.center.z << " hides a player at z " << z;
        }
    }
}

}  // namespace
