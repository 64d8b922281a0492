#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../frame/GameFixture.h"
#include "platform/data/Prefab.h"
#include "platform/services/Services.h"
#include "platform/ui/AdSafeArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace game::testing {
namespace {

// A bottom banner on screen, as a network shows it.
void ShowTestBanner(World& world, BannerSize size = BannerSize::Standard) {
    AdScreen& screen = Services::Of(world).ads().screen();
    AdScreen::Banner& b = screen.BannerFor(4, "test-banner");
    b.size = size;
    b.loaded = b.wanted = true;
    screen.BannersChanged();
}

// Every shipped screen laid out with a bottom banner on screen (the standard 728-unit one and
// the smart one of the full width), at the window shapes the game meets (4:3 to 21:9
// landscape, two portrait phones): nothing the player can touch - a button, the stick, a
// slider, a scrolling list - lies under the banner, so a tap meant for a control never lands on
// an ad. Menus keep clear of the whole band; the touch controls may stand beside the banner.
struct BannerBand : ShippedGameFixture {
    struct Shape {
        int w, h;
    };
    static constexpr Shape kShapes[] = {{1024, 768}, {1280, 720}, {2520, 1080}, {720, 1280}, {1080, 2400}};


    // Every screen and panel at once: all that any flow of play can bring up.
    static void ActivateAll(GameObject& o) {
        o.SetActive(true);
        const std::vector<Transform*> children = o.transform().children();  // waking may add some
        for (Transform* c : children) ActivateAll(c->gameObject());
    }

    static bool Interactive(const GameObject& o) {
        for (const auto& c : o.components())
            if (dynamic_cast<IPointerDownHandler*>(c.get()) || dynamic_cast<IPointerClickHandler*>(c.get()) ||
                dynamic_cast<IBeginDragHandler*>(c.get()))
                return true;
        return false;
    }

    // The controls lying under a banner (in screen pixels), by path; `seen` counts the controls
    // on screen.
    std::vector<std::string> UnderTheBanner(const std::vector<Rect>& banners, int& seen) {
        std::vector<std::string> out;
        const float w = static_cast<float>(world->screen.width), h = static_cast<float>(world->screen.height);
        for (Canvas* canvas : world->FindObjectsOfType<Canvas>()) {
            if (!canvas->isRootCanvas()) continue;
            std::vector<GameObject*> stack{&canvas->gameObject()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
                auto* rt = dynamic_cast<RectTransform*>(&o->transform());
                if (!rt || !o->activeInHierarchy() || !Interactive(*o)) continue;
                Vector3 q[4];
                rt->GetWorldCorners(q);
                float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
                for (const Vector3& p : q) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                const bool onScreen = x1 > 0 && x0 < w && y1 > 0 && y0 < h;
                seen += onScreen;
                bool under = false;
                for (const Rect& b : banners)
                    under = under || (x1 > b.xMin() + 0.5f && x0 < b.xMax() - 0.5f && y0 < b.yMax() - 0.5f && y1 > b.yMin());
                if (onScreen && under) {
                    std::ostringstream s;
                    s << World::PathOf(*o) << " y " << y0 << ".." << y1;
                    out.push_back(s.str());
                }
            }
        }
        return out;
    }

    void Check(const std::string& scene) {
        for (BannerSize size : {BannerSize::Standard, BannerSize::Smart})
            for (const Shape& s : kShapes) Check(scene, s, size);
    }

    void Check(const std::string& scene, Shape s, BannerSize size) {
        {
            world = std::make_unique<World>();
            world->screen.width = s.w;
            world->screen.height = s.h;
            ASSERT_TRUE(world->LoadSceneNow(scene)) << scene;
            auto consent = Resources::Load<Prefab>("ConsentPanel");
            ASSERT_TRUE(consent);
            ASSERT_NE(Instantiate(*world, *consent), nullptr);
            Step(2);
            ShowTestBanner(*world, size);
            for (Canvas* canvas : world->FindObjectsOfType<Canvas>())
                if (canvas->isRootCanvas()) ActivateAll(canvas->gameObject());
            Step(3);
            const AdScreen::Band band = Services::Of(*world).ads().ReservedBand();
            ASSERT_GT(band.bottom, 0);
            EXPECT_NEAR(band.bottom, AdScreen::BannerHeightPixels({float(s.w), float(s.h)}), 0.01f);
            int seen = 0;
            const std::vector<Rect> banners = Services::Of(*world).ads().BannerRects();
            ASSERT_EQ(banners.size(), 1u);
            const std::vector<std::string> under = UnderTheBanner(banners, seen);
            EXPECT_GE(seen, 10) << scene << ": the screens' controls were not found";
            EXPECT_TRUE(under.empty()) << scene << " at " << s.w << "x" << s.h
                                       << (size == BannerSize::Smart ? " (smart banner)" : "") << ": " << under.size()
                                       << " controls under the banner, the first " << under.front();
        }
    }
};

TEST_F(BannerBand, NoControlOfAFightingLevelLiesUnderTheBanner) { Check("LEVEL 1"); }
TEST_F(BannerBand, NoControlOfTheRedLightFieldLiesUnderTheBanner) { Check("RedLightField"); }
TEST_F(BannerBand, NoControlOfTheStageOrTheArenaLiesUnderTheBanner) {
    Check("Stage");
    Check("Arena");
}
TEST_F(BannerBand, NoControlOfTheShopsLiesUnderTheBanner) { Check("Showroom"); }

// Without a banner every screen has the whole canvas; a safe area inside another keeps its
// parent's rectangle instead of stepping up twice.
struct SafeArea : GameFixture {};

TEST_F(SafeArea, TheBandIsTakenOnlyWhileABannerShowsAndOnlyOnce) {
    world->screen.width = 720;
    world->screen.height = 1280;
    ASSERT_TRUE(LoadScene("Safe", R"([{"name": "C", "components": [{"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "expandToFit": true}],
        "children": [{"name": "Screen", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "sizeDelta": [0, 0]}, {"type": "AdSafeArea"}],
          "children": [{"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                          "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "AdSafeArea"}]}]}]}])"));
    Step();
    auto bottom = [&](const char* path) {
        Vector3 q[4];
        static_cast<RectTransform&>(Find(path)->transform()).GetWorldCorners(q);
        return q[0].y;
    };
    EXPECT_NEAR(bottom("C/Screen"), 0, 0.01f);
    ShowTestBanner(*world);
    Step();
    const float band = AdScreen::BannerHeightPixels({720, 1280});
    EXPECT_NEAR(band, 64.8f, 0.01f);  // 72 units of 800 x 720 fitted into 720 pixels of width
    EXPECT_NEAR(bottom("C/Screen"), band, 0.01f);
    EXPECT_NEAR(bottom("C/Screen/Panel"), band, 0.01f);
    const AdSafeArea::Insets in = AdSafeArea::InsetsFor(*Find("C")->GetComponent<Canvas>());
    EXPECT_NEAR(in.bottom, band / Find("C")->GetComponent<Canvas>()->scaleFactor(), 0.01f);
    Services::Of(*world).ads().screen().RemoveAllBanners();
    Step();
    EXPECT_NEAR(bottom("C/Screen/Panel"), 0, 0.01f);
}

}  // namespace
}  // namespace game::testing
