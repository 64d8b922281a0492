// Every button a player can see does something. For each shipped scene, each screen of its UI is
// shown and each visible button on it is tapped at its centre (as automation and a finger do),
// each time in a fresh run of the scene; what the game shows and keeps 1.5 s later (the scene,
// every object's active state, every text, the stored values, what the services were asked) is
// compared with the same run left alone. A button that changes none of it fails, with its path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../frame/GameFixture.h"
#include "game/base/PrefKeys.h"
#include "game/base/Progress.h"
#include "game/shop/Roster.h"
#include "game/ui/UIManager.h"
#include "platform/app/Automation.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSubsystem.h"

using namespace engine;

namespace {

std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

struct EveryButton : game::testing::ShippedGameFixture, ::testing::WithParamInterface<std::string> {
    // A fresh run of `scene` with `screen` shown, the fade-in done.
    bool Open(const std::string& scene, const std::string& screen) {
        TearDown();
        SetUp();
        // A player some way in: a few levels open, coins to spend, a fighter bought.
        world->prefs().SetInt(game::PrefKeys::kConsent, 1);
        world->prefs().SetInt(game::Progress::kReached, 4);
        world->prefs().SetInt(game::PrefKeys::kBest, 5000);
        world->prefs().SetInt(game::PrefKeys::kBest2, 5000);
        world->prefs().SetInt(game::PrefKeys::kCash, 6000);
        Services::Of(*world).Configure(*ServiceSettings::Load());  // the build's links
        // As in the game: the start-up scene brings the ad components and the consent panel.
        if (!world->LoadSceneNow("Start")) return false;
        Step(2);
        if (!world->LoadSceneNow(scene)) return false;
        StepSeconds(1.0f);
        if (!screen.empty()) {
            auto* ui = world->FindObjectOfType<game::UIManager>();
            if (!ui) return false;
            ui->ShowMenu(screen);
        }
        StepSeconds(1.0f);
        return true;
    }

    std::string Snapshot() {
        std::ostringstream out;
        out << world->sceneName() << "|" << world->time.timeScale << "|";
        world->ForEachObject([&](const GameObject& go) { out << go.name << (go.activeSelf() ? '+' : '-'); });
        for (Text* t : world->FindObjectsOfType<Text>(true)) out << "|" << t->text << (t->enabled() ? "" : "~");
        for (const char* key : {"Best", "Best2", "cash", "Num", "LevelReached", "HitFeel", "EquippedCharacter",
                                "SkyChoice"})
            out << "|" << key << "=" << world->prefs().GetInt(key);
        out << "|keys " << world->prefs().Size();
        nlohmann::json services;
        Services::Of(*world).WriteState(services);
        out << "|" << services.dump();
        return out.str();
    }

    // The buttons of the shown screen a finger can reach.
    std::vector<std::string> VisibleButtons(const GameObject* screen) {
        std::vector<std::string> paths;
        for (Button* b : world->FindObjectsOfType<Button>()) {
            if (!b->enabled() || !b->interactable) continue;
            bool inside = !screen;
            for (const Transform* t = &b->transform(); t && !inside; t = t->parent()) inside = &t->gameObject() == screen;
            if (!inside) continue;
            Vector2 centre;
            if (!AutomationHooks::uiCentre || !AutomationHooks::uiCentre(*world, b->gameObject(), centre)) continue;
            // Reached by a finger at its centre: not scrolled out of a list, not under a lock.
            GameObject* hit = world->GetSubsystem<UiSubsystem>()->Raycast(centre);
            bool mine = false;
            for (const Transform* t = hit ? &hit->transform() : nullptr; t && !mine; t = t->parent())
                mine = &t->gameObject() == &b->gameObject();
            if (!mine) continue;
            paths.push_back(PathOf(b->gameObject()));
        }
        return paths;
    }

    void Tap(const std::string& path) {
        GameObject* go = world->Find(path);
        ASSERT_NE(go, nullptr) << path;
        Vector2 centre;
        ASSERT_TRUE(AutomationHooks::uiCentre(*world, *go, centre)) << path;
        Input* input = world->GetSubsystem<Input>();
        input->QueuePointer(7, TouchPhase::Began, centre);
        input->QueuePointer(7, TouchPhase::Ended, centre);
    }
};

std::vector<std::string> ShippedScenes() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::string(FB_SOURCE_DIR) + "/assets/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Under the sanitizers a run of a scene costs some twenty times as much: there every fourth
// button is pressed (a different fourth in each screen), enough to walk the memory paths of
// every screen, while the normal build presses them all.
#ifdef FB_SANITIZED
constexpr size_t kEvery = 4;
#else
constexpr size_t kEvery = 1;
#endif

}  // namespace

TEST_P(EveryButton, EveryVisibleButtonOfEveryScreenChangesSomething) {
    const std::string scene = GetParam();
    int pressed = 0;
    std::vector<std::string> dead;
    ASSERT_TRUE(Open(scene, "")) << scene;
    std::vector<std::string> screens{""};
    if (auto* ui = world->FindObjectOfType<game::UIManager>())
        for (const auto& s : ui->UIMenus)
            if (s.UI_Name != game::UIManager::kTouchControls) screens.push_back(s.UI_Name);
    for (const std::string& screen : screens) {
        ASSERT_TRUE(Open(scene, screen)) << scene << " " << screen;
        GameObject* root = nullptr;
        if (!screen.empty())
            if (auto* ui = world->FindObjectOfType<game::UIManager>())
                for (const auto& s : ui->UIMenus)
                    if (s.UI_Name == screen) root = s.UI_Gameobject.get();
        if (!screen.empty() && (!root || !root->activeInHierarchy())) continue;
        const std::vector<std::string> buttons = VisibleButtons(root);
        StepSeconds(1.5f);
        const std::string alone = Snapshot();
        for (size_t i = 0; i < buttons.size(); ++i) {
            if ((i + screens.size()) % kEvery != 0) continue;
            const std::string& button = buttons[i];
            ASSERT_TRUE(Open(scene, screen));
            Tap(button);
            StepSeconds(1.5f);
            ++pressed;
            if (Snapshot() == alone) dead.push_back((screen.empty() ? "(opening)" : screen) + " / " + button);
        }
    }
    EXPECT_TRUE(dead.empty()) << [&] {
        std::string all = "buttons that change nothing:";
        for (const auto& d : dead) all += "\n  " + d;
        return all;
    }();
    std::printf("%s: %d buttons pressed\n", scene.c_str(), pressed);
}

// Every shipped scene but the start-up scene, which goes straight on to a level checked itself.
INSTANTIATE_TEST_SUITE_P(ShippedScenes, EveryButton, ::testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const std::string& n : ShippedScenes())
                                 if (n != "Start") names.push_back(n);
                             return names;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });
