// The menus: level label, snapping list, pause, sound switch, links and quit, coin packs through
// the store, and the first and win screens.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include <limits>

#include "game/shop/CoinPacks.h"
#include "game/shop/CoinsMAnager2.h"
#include "game/shop/CoinsManager.h"
#include "game/shop/DemoStorePanel.h"
#include "game/menus/FarstScren.h"
#include "game/hud/LevelName.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PauseGame.h"
#include "game/menus/Sound.h"
#include "game/menus/SoundSettings.h"
#include "game/level/Win.h"
#include "game/menus/scroll.h"
#include "game/fight/unit/CamSlowMotionDelay.h"
#include "game/base/GamePause.h"
#include "game/level/LevelInit.h"
#include "game/ui/UIManager.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/input/Input.h"
#include "platform/services/RecordingAppBackend.h"
#include "platform/services/Services.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "game/fight/unit/HitFeel.h"

using namespace game;
using game::testing::EconomyFixture;

namespace {

// A level UI with the screens the menus switch between and the menus' components.
struct Menus : EconomyFixture {
    // Text in `extra` is spliced into the scene's root array straight after the UI object, so it
    // has to start with a comma; an empty string leaves the array as it is. Panel and Select start
    // inactive because the tests check that something else turns them on.
    void Build(const std::string& extra = "") {
        ASSERT_TRUE(LoadScene("Menus", R"([
          {"name": "Init", "components": [{"type": "LevelInit", "createAudioPlayer": true, "playMusic": false,
                                                "showMenuAtStart1": "FarstScren"}]},
          {"name": "UI", "components": [{"type": "UIManager", "UIMenus": [
              {"UI_Name": "FarstScren", "UI_Gameobject": {"ref": "first"}},
              {"UI_Name": "HUD", "UI_Gameobject": {"ref": "hud"}},
              {"UI_Name": "Shop", "UI_Gameobject": {"ref": "shop"}},
              {"UI_Name": "SETTINGS", "UI_Gameobject": {"ref": "settings"}},
              {"UI_Name": "Win", "UI_Gameobject": {"ref": "win"}}]}],
           "children": [
            {"name": "FarstScren", "id": "first", "components": [{"type": "FarstScren"},
                {"type": "MainMenu", "SelectCharacter": {"ref": "select"}}]},
            {"name": "HUD", "id": "hud", "children": [
              {"name": "Pause", "components": [{"type": "PauseGame", "panel": {"ref": "panel"}}], "children": [
                {"name": "Panel", "id": "panel", "active": false}]}]},
            {"name": "Shop", "id": "shop"},
            {"name": "SETTINGS", "id": "settings",
             "components": [{"type": "Sound", "On": {"ref": "on"}, "Off": {"ref": "off"}}],
             "children": [{"name": "On", "id": "on"}, {"name": "Off", "id": "off"}]},
            {"name": "Win", "id": "win", "components": [{"type": "Win"}]},
            {"name": "Select", "id": "select", "active": false},
            {"name": "Coins", "components": [{"type": "Text", "text": "-"}, {"type": "CoinsManager"}]}
           ]}
          )" + extra + "]"));
        // Fetched anew on each Build, since loading a scene replaces the objects the old pointers
        // referred to. A component pointer that a test took itself before a second Build must be
        // looked up again in the same way.
        ui = Find("UI")->GetComponent<UIManager>();
        menu = Find("UI/FarstScren")->GetComponent<MainMenu>();
    }
    UIManager* ui = nullptr;
    MainMenu* menu = nullptr;

    engine::Services& services() { return engine::Services::Of(*world); }
    // Reads the mixer itself rather than a stored preference, so the sound tests see what is
    // really audible: 0 is muted, 1 is full volume.
    float master() { return world->GetSubsystem<engine::AudioSubsystem>()->system().mixer().masterVolume(); }
    // The extra frame lets the components on the screen just shown run before a test reads or
    // calls them.
    void Show(const std::string& screen) {
        ui->ShowMenu(screen);
        Step();
    }
};

// ---- level label ----

TEST_F(Menus, TheLevelLabelGivesAFreshInstallLevelOneAndShowsTheStoredNumber) {
    for (int stored : {0, -3, 1, 7}) {
        // Written before the scene loads so that the label already finds it in its first frame.
        // The values 0 and -3 must be raised to 1 and written back, while 1 and 7 must stay
        // untouched.
        SetPref("Num", stored);
        ASSERT_TRUE(LoadScene("Label", R"([{"name": "L", "components": [{"type": "Text"}, {"type": "LevelName"}]}])"));
        Step();
        const int shown = stored < 1 ? 1 : stored;
        EXPECT_EQ(Pref("Num"), shown) << stored;
        EXPECT_EQ(Find("L")->GetComponent<engine::Text>()->text, "Level " + std::to_string(shown)) << stored;
    }
}

// ---- snapping list ----

struct WindowCase {
    int items;
    float value;
    // Index of the expected item, or -1 when the value lies in no window.
    int window;
};

class SnapWindows : public ::testing::TestWithParam<WindowCase> {};

// Five items: positions 0, .25, .5, .75, 1 and half-width .125, open at both ends.
INSTANTIATE_TEST_SUITE_P(
    Borders, SnapWindows,
    ::testing::Values(WindowCase{5, 0.3f, 1}, WindowCase{5, 0.0f, 0}, WindowCase{5, 0.124f, 0},
                      WindowCase{5, 0.125f, -1}, WindowCase{5, 0.126f, 1}, WindowCase{5, 0.875f, -1},
                      WindowCase{5, 1.0f, 4}, WindowCase{5, 1.2f, -1}, WindowCase{5, -0.1f, 0},
                      WindowCase{2, 0.5f, -1}, WindowCase{2, 0.49f, 0}, WindowCase{1, 0.0f, -1},
                      WindowCase{0, 0.0f, -1}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores but no minus sign or point, so the
        // value is shifted and scaled: -0.1 becomes 900 and the case is called n5_900. The item
        // count in front keeps the three cases with value 0 apart.
        const int milli = static_cast<int>(info.param.value * 1000 + 1000);
        std::string name = "n";
        name += std::to_string(info.param.items);
        name += '_';
        name += std::to_string(milli);
        return name;
    });

// Windows reach half a spacing beyond the end positions too: with five items -0.1 still belongs to
// item 0, but 1.2 is past 1.125 and belongs to none. Two items sit at 0 and 1 with half-width 0.5,
// so 0.5 is a border. One item or none gives no spacing to measure with, hence -1.
TEST_P(SnapWindows, AValueLiesInTheWindowOfItsNearestPosition) {
    EXPECT_EQ(scroll::WindowOf(GetParam().value, GetParam().items), GetParam().window);
}

struct List : EconomyFixture {
    engine::Scrollbar* bar = nullptr;
    engine::Transform* content = nullptr;

    void Build(int items) {
        std::string kids;
        for (int i = 0; i < items; ++i)
            kids += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) + "\"}";
        // The bar is a separate root object that the list reaches by reference, and the items are
        // the direct children of Content, so a child index is also an item index.
        ASSERT_TRUE(LoadScene("List", R"([
          {"name": "Bar", "id": "bar", "components": [{"type": "RectTransform"}, {"type": "Scrollbar"}]},
          {"name": "Content", "components": [{"type": "scroll", "scrollbar": {"ref": "bar"}}], "children": [)" +
                                              kids + "]}]"));
        bar = Find("Bar")->GetComponent<engine::Scrollbar>();
        content = &Find("Content")->transform();
    }
    // The finger holds the list at `value`, then lets go.
    void HoldAt(float value) {
        auto* input = world->GetSubsystem<engine::Input>();
        // The value is set directly and the touch begins and ends on the same spot, so the pointer
        // only tells the list that it is held and then released; it drags nothing.
        bar->SetValue(value);
        // Press and release go into separate frames, so the list sees one whole frame of being
        // held before it is let go.
        input->QueuePointer(1, engine::TouchPhase::Began, {10, 10});
        Step();
        input->QueuePointer(1, engine::TouchPhase::Ended, {10, 10});
        Step();
    }
    engine::Vector3 Scale(int i) { return content->GetChild(i)->localScale(); }
};

TEST_F(List, AReleasedListGlidesATenthOfTheWayPerFrameAndGrowsTheCentredItem) {
    Build(5);
    HoldAt(0.3f);
    // The release frame already glided once from 0.3 towards 0.25.
    EXPECT_NEAR(bar->value(), 0.3f + (0.25f - 0.3f) * 0.1f, 1e-5f);
    Step();
    // Each frame closes a tenth of the remaining gap, so the steps shrink: 0.3 goes to 0.295 and
    // then to 0.2905.
    EXPECT_NEAR(bar->value(), 0.295f + (0.25f - 0.295f) * 0.1f, 1e-5f);
    // Every frame leaves nine tenths of the gap, so after 200 more the remainder is far below the
    // tolerance used here.
    Step(200);
    EXPECT_NEAR(bar->value(), 0.25f, 1e-3f);
    EXPECT_NEAR(Scale(1).x, 1.0f, 1e-3f);
    EXPECT_NEAR(Scale(1).y, 1.0f, 1e-3f);
    // Depth is compared exactly: an item that has been scaled ends up flat, with z at 0. An item
    // the list never touched keeps z at 1, which is how the next test tells the two apart.
    EXPECT_EQ(Scale(1).z, 0.0f);
    for (int i : {0, 2, 3, 4}) {
        EXPECT_NEAR(Scale(i).x, 0.6f, 1e-3f) << i;
        EXPECT_EQ(Scale(i).z, 0.0f) << i;
    }
}

TEST_F(List, AValueOnABorderAndAOneItemListNeitherSnapNorScale) {
    Build(5);
    // With five items 0.125 is exactly halfway between positions 0 and 0.25, so no item is
    // nearest. The bar must stay there and the sizes must remain at one, z included, even after
    // thirty frames.
    HoldAt(0.125f);
    Step(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.125f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Scale(i), engine::Vector3::one()) << i;

    // A single item has no neighbour to take a spacing from, so there is no window to glide to and
    // 0.3 is left alone.
    Build(1);
    HoldAt(0.3f);
    Step(30);
    EXPECT_FLOAT_EQ(bar->value(), 0.3f);
    EXPECT_EQ(Scale(0), engine::Vector3::one());
}

// ---- pause ----

TEST_F(Menus, PauseStopsTimeShowsThePanelAndOutlastsTheEndOfASlowMotion) {
    Build(R"(, {"name": "Cam", "components": [{"type": "CamSlowMotionDelay"}]})");
    Show("HUD");
    auto* pause = Find("UI/HUD/Pause")->GetComponent<PauseGame>();
    // Started before the pause, so its end falls due while the game is paused. If that end
    // restored the time scale without regard to the pause, the fight would run on behind the
    // panel.
    Find("Cam")->GetComponent<CamSlowMotionDelay>()->StartSlowMotionDelay(0.5f);
    Step();
    pause->Pause();
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_TRUE(Find("UI/HUD/Pause/Panel")->activeSelf());
    StepSeconds(1.0f);  // the slow motion's real-time end passes
    EXPECT_EQ(world->time.timeScale, 0.0f);
    pause->play();
    // Resuming goes to full speed, not to the slowed scale that was in force when the pause began.
    EXPECT_EQ(world->time.timeScale, 1.0f);
    EXPECT_FALSE(Find("UI/HUD/Pause/Panel")->activeSelf());
    // The flag belongs to the class, not to one object, so it outlives the scene; left set, it
    // would carry over into whatever runs next.
    EXPECT_FALSE(GamePause::paused);
}

TEST_F(Menus, GoingToTheBackgroundPausesAndComingBackDoesNotResume) {
    Build();
    // The pause component sits below the HUD, so that screen is shown before the app is sent to
    // the background.
    Show("HUD");
    engine::AppControl& app = services().app();
    app.ReportState(engine::AppState::Background);
    Step();
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_TRUE(Find("UI/HUD/Pause/Panel")->activeSelf());
    app.ReportState(engine::AppState::Foreground);
    // Ten frames rather than one, so that a resume arriving late would be caught as well. Only the
    // player ends this pause.
    Step(10);
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_TRUE(Find("UI/HUD/Pause/Panel")->activeSelf());
}

TEST_F(Menus, ARestartFromThePausePanelResumesTimeAndReloadsTheScene) {
    Build();
    Show("HUD");
    auto* pause = Find("UI/HUD/Pause")->GetComponent<PauseGame>();
    pause->Pause();
    pause->Restart();
    // Checked before another frame runs: Restart itself sets time going again and does not leave
    // that to the reloaded scene.
    EXPECT_EQ(world->time.timeScale, 1.0f);
    // The reload does not happen inside the call, so the test waits long enough for the new scene
    // to be up.
    StepSeconds(1.2f);
    // The reloaded scene opens on its first screen again.
    EXPECT_TRUE(Find("UI/FarstScren")->activeSelf());
    EXPECT_FALSE(Find("UI/HUD")->activeSelf());
}

// ---- sound ----

TEST_F(Menus, TheSoundSwitchMutesRemembersAndShowsTheMatchingIconInTheNextScene) {
    Build();
    Show("SETTINGS");
    auto* sound = Find("UI/SETTINGS")->GetComponent<Sound>();
    // The icons show what a press would do, not the present state: while sound is on, On is hidden
    // and Off is visible.
    EXPECT_FALSE(Find("UI/SETTINGS/On")->activeSelf());
    EXPECT_TRUE(Find("UI/SETTINGS/Off")->activeSelf());
    sound->soundOff();
    EXPECT_EQ(master(), 0.0f);
    EXPECT_TRUE(Find("UI/SETTINGS/On")->activeSelf());
    EXPECT_FALSE(Find("UI/SETTINGS/Off")->activeSelf());
    // Muting also clears the audio player option on the scene's LevelInit, so three things change
    // together: the mixer volume, this option and the class-wide Audio flag.
    EXPECT_FALSE(Find("Init")->GetComponent<LevelInit>()->createAudioPlayer);
    EXPECT_FALSE(Sound::Audio);

    Build();  // the next scene: still muted, and the button offers to turn sound on
    // Checked before the settings screen is opened, so the mute in a new scene must not depend on
    // that screen being shown.
    EXPECT_EQ(master(), 0.0f);
    Show("SETTINGS");
    EXPECT_TRUE(Find("UI/SETTINGS/On")->activeSelf());
    EXPECT_FALSE(Find("UI/SETTINGS/Off")->activeSelf());
    Find("UI/SETTINGS")->GetComponent<Sound>()->soundOn();
    EXPECT_EQ(master(), 1.0f);
    EXPECT_EQ(Pref("SoundOff"), 0);
    EXPECT_TRUE(Sound::Audio);
}

TEST_F(Menus, VolumeLevelsStartAtTheSettingsAssetAndMoveTheMusicThatPlays) {
    // The settings are written before the scene is built, and with no level chosen by the player
    // they supply the starting values.
    WriteSettings(R"("MusicVolume": 0.7, "SFXVolume": 0.9)");
    Build();
    EXPECT_FLOAT_EQ(SoundSettings::MusicLevel(*world), 0.7f);
    EXPECT_FLOAT_EQ(SoundSettings::EffectsLevel(*world), 0.9f);
    SoundSettings::SetLevels(*world, 0.25f, 0.5f);
    // Levels are stored as whole percentages, so 0.25 is kept as 25 and 0.5 as 50. After the
    // second Build these must win over the asset's 0.7 and 0.9.
    EXPECT_EQ(Pref("MusicLevel"), 25);
    EXPECT_EQ(Pref("EffectsLevel"), 50);
    Build();
    EXPECT_FLOAT_EQ(SoundSettings::MusicLevel(*world), 0.25f);
    EXPECT_FLOAT_EQ(SoundSettings::EffectsLevel(*world), 0.5f);
}

TEST_F(Menus, TheHitFeelSwitchOverridesTheSettingsAssetForTheFight) {
    WriteSettings(R"("HitStopAndShake": false)");
    Build();
    EXPECT_FALSE(HitFeelEnabled(*world));  // nothing chosen yet: the asset says
    SoundSettings::SetHitFeel(*world, true);
    EXPECT_TRUE(HitFeelEnabled(*world));
    SoundSettings::SetHitFeel(*world, false);
    EXPECT_FALSE(HitFeelEnabled(*world));
    // Off is stored as 2 because a preference that was never written reads as 0, and 0 must go on
    // meaning that the asset decides. The check above could not show this alone, as the asset says
    // false too.
    EXPECT_EQ(Pref("HitFeel"), 2);
}

// ---- links, quit ----

TEST_F(Menus, EachLinkButtonOpensItsConfiguredAddressAndOnlyHttpsOnes) {
    Build();
    engine::ServiceSettings links;
    links.links = {{"MoreGame", "https://example.com/apps"},
                   {"Review", "https://example.com/store/freezebrawl"},
                   {"PrivacyPolicy", "mailto:privacy@example.com"}};
    // The buttons look up their address by name in this list, so it has to be in place before they
    // are pressed.
    services().Configure(links);
    menu->MoreGame();
    menu->Review();
    menu->PrivacyPolicy();
    EXPECT_EQ(services().recordingApp()->opened,
              (std::vector<std::string>{"https://example.com/apps", "https://example.com/store/freezebrawl"}));
    // The mail address is in the list and still stays unopened: being configured is not enough,
    // the scheme must be https as well.
    EXPECT_TRUE(log.Contains("the link 'PrivacyPolicy' is not an https: address"));

    // An address outside the build's list is refused by the service and recorded as such.
    EXPECT_FALSE(services().app().OpenUrl("https://elsewhere.example.com/"));
    EXPECT_EQ(services().app().refusedUrls(), (std::vector<std::string>{"https://elsewhere.example.com/"}));
    // The refused address is of the right scheme but not listed, so the count of opened links
    // stays at the two from the buttons.
    EXPECT_EQ(services().recordingApp()->opened.size(), 2u);

    services().recordingApp()->holdQuit = true;
    menu->Quit();
    EXPECT_EQ(services().app().quitRequests(), 1);
}

// ---- coins ----

TEST_F(Menus, ACoinPackCreditsBothBalancesOnlyWhenTheStoreConfirms) {
    Build();
    SetBalance(100);
    menu->Add2500();
    engine::Purchases& store = services().purchases();
    // An assertion, not an expectation, because the next lines read through the waiting purchase.
    ASSERT_TRUE(store.waiting());
    EXPECT_EQ(store.waiting()->product, "coins_2500");
    menu->Add30000();  // refused: the first purchase still waits
    EXPECT_EQ(store.waiting()->product, "coins_2500");
    // Frames alone credit nothing; as long as the store has not answered, the balance stays at
    // 100.
    Step(3);
    EXPECT_EQ(Pref("Best"), 100);

    store.Finish(store.waiting()->id, true);
    EXPECT_EQ(Pref("Best"), 100);  // delivered at the start of the next frame
    Step();
    EXPECT_EQ(Pref("Best"), 2600);
    EXPECT_EQ(Pref("Best2"), 2600);
    // The counters add up bought coins only, so they show 2500 while the balances show 100 + 2500
    // = 2600. The separate cash preference is not touched by a pack.
    EXPECT_EQ(CoinsManager::CoinAmount, 2500);
    EXPECT_EQ(CoinsMAnager2::CoinAmount2, 2500);
    EXPECT_EQ(Pref("cash"), 0);

    // This button starts a purchase as well, which is possible again now that the first one is
    // finished. A cancelled purchase credits nothing but is still kept in the list of finished
    // ones.
    Find("UI/FarstScren")->GetComponent<FarstScren>()->ADDDDDDD();
    store.Finish(store.waiting()->id, false, "cancelled");
    Step();
    EXPECT_EQ(Pref("Best"), 2600);
    EXPECT_EQ(CoinsManager::CoinAmount, 2500);
    ASSERT_EQ(store.finished().size(), 2u);
    EXPECT_FALSE(store.finished()[1].ok);

    // This pack does not go through the store: the 500 coins are in both balances as soon as the
    // call returns, without a frame in between.
    menu->Add500();
    EXPECT_EQ(Pref("Best"), 3100);
    EXPECT_EQ(Pref("Best2"), 3100);
}

TEST_F(Menus, APackTheBalanceCannotHoldIsRefusedBeforeTheStoreIsAskedAndCountersSaturate) {
    Build();
    constexpr int kMost = std::numeric_limits<int>::max();
    // Leaves room for 1000 coins, so adding 2500 would overflow an int.
    SetBalance(kMost - 1000);
    engine::LogCapture log;
    menu->Add2500();
    // Refused outright: nothing waits at the store, so nothing is paid for coins never given.
    EXPECT_FALSE(services().purchases().waiting());
    EXPECT_TRUE(log.Contains("Coin pack refused"));
    Step();
    EXPECT_EQ(Pref("Best"), kMost - 1000);
    // The limit itself is allowed: kMost - 2500 plus 2500 is exactly kMost.
    SetBalance(kMost - 2500);
    menu->Add2500();  // one that just fits still goes to the store
    ASSERT_TRUE(services().purchases().waiting());
    services().purchases().Finish(services().purchases().waiting()->id, true);
    Step();
    EXPECT_EQ(Pref("Best"), kMost);

    // The class-wide pack counters stop at the top instead of wrapping round.
    CoinsManager::CoinAmount = kMost - 10;
    CoinsMAnager2::CoinAmount2 = kMost - 10;
    // The balance is emptied so that it has room for the pack and only the counters, ten below the
    // top, run into the limit. Credit is called directly because the store plays no part here.
    SetBalance(0);
    CoinPacks::Credit(*world, 2500);
    EXPECT_EQ(CoinsManager::CoinAmount, kMost);
    EXPECT_EQ(CoinsMAnager2::CoinAmount2, kMost);
}

TEST_F(Menus, AConfirmedPackIsPaidEvenAfterItsSceneWasLeft) {
    Build();
    menu->Add6600();
    // The id is kept because the purchase belongs to the world's services, not to the scene. The
    // second Build throws away the menu that started it, and the id is what still leads to the
    // pending purchase.
    const int id = services().purchases().waiting()->id;
    Build();
    services().purchases().Finish(id, true);
    Step();
    EXPECT_EQ(Pref("Best"), 6600);
}

TEST_F(Menus, TheDemoStoresPanelAsksSaysNothingIsPaidAndAnswers) {
    Build(R"(, {"name": "Store", "components": [{"type": "DemoStorePanel", "panel": {"ref": "sp"},
                 "title": {"ref": "st"}, "price": {"ref": "spr"}, "notice": {"ref": "sn"}}],
               "children": [{"name": "Panel", "id": "sp", "active": false, "children": [
                 {"name": "Title", "id": "st", "components": [{"type": "Text"}]},
                 {"name": "Price", "id": "spr", "components": [{"type": "Text"}]},
                 {"name": "Notice", "id": "sn", "components": [{"type": "Text"}]}]}]})");
    // With this backend the answer comes from the panel's buttons, so the test never calls Finish.
    // It is switched before any purchase is started.
    services().purchases().UseBackend(engine::CreateDemoPurchaseBackend());
    Step();
    EXPECT_FALSE(Active("Store/Panel"));
    menu->Add11000();
    Step();
    EXPECT_TRUE(Active("Store/Panel"));
    EXPECT_EQ(Find("Store/Panel/Title")->GetComponent<engine::Text>()->text, "11000 coins");
    EXPECT_EQ(Find("Store/Panel/Price")->GetComponent<engine::Text>()->text, "3.99");
    EXPECT_EQ(Find("Store/Panel/Notice")->GetComponent<engine::Text>()->text, "demo store: no real payment");
    Find("Store")->GetComponent<DemoStorePanel>()->Confirm();
    // The panel closes within the call, but the coins arrive only with the next frame, as with any
    // confirmed purchase.
    EXPECT_FALSE(Active("Store/Panel"));
    Step();
    EXPECT_EQ(Pref("Best"), 11000);

    // The second purchase takes the cancel path, so the balance must still hold just the first
    // pack.
    menu->Add250000();
    Step();
    Find("Store")->GetComponent<DemoStorePanel>()->Cancel();
    Step();
    EXPECT_EQ(Pref("Best"), 11000);
    EXPECT_FALSE(Active("Store/Panel"));
}

// ---- screens ----

TEST_F(Menus, MenuButtonsSwitchScreensByName) {
    Build();
    menu->OPENSHOP();
    EXPECT_TRUE(Active("UI/Shop"));
    menu->CLOSSHOP2();
    EXPECT_TRUE(Active("UI/FarstScren"));
    EXPECT_FALSE(Active("UI/Shop"));
    menu->OPENESETTINGS();
    menu->CLOSSETTINGS();
    // Closing the settings leads to the HUD, whereas closing the shop leads back to the first
    // screen.
    EXPECT_TRUE(Active("UI/HUD"));
    EXPECT_FALSE(Active("UI/SETTINGS"));
    // Select is not among the UIManager's menus; the main menu switches it through its own
    // SelectCharacter reference.
    menu->OPENSacado();
    EXPECT_TRUE(Active("UI/Select"));
    menu->CLOSSacado2();
    EXPECT_FALSE(Active("UI/Select"));
}

TEST_F(Menus, PlayShowsTheHudAndLetsTheContestantsWalk) {
    // A leftover 2 from an earlier run must be reset to 0 by the opening scene and become 1 only
    // when play starts.
    SetPref("redgreen", 2);
    Build();
    Step();
    EXPECT_EQ(Pref("redgreen"), 0);
    auto* first = Find("UI/FarstScren")->GetComponent<FarstScren>();
    SetPref("cash", 5738);
    first->DisableAllScreens();
    EXPECT_EQ(Pref("redgreen"), 1);
    EXPECT_TRUE(Active("UI/HUD"));
    EXPECT_FALSE(Active("UI/FarstScren"));
    // The label is rewritten by the button call itself, with no frame in between. Of 5738, the 5
    // thousands stand before the K and the 7 hundreds after the point.
    EXPECT_EQ(Find("UI/Coins")->GetComponent<engine::Text>()->text, "5K.7");
}

TEST_F(Menus, TheSecondFirstScreenButtonDoesNothingWithoutAWaveSystem) {
    Build();
    // An amount that would change the label if it were refreshed, so the untouched dash proves the
    // button stopped early.
    SetPref("cash", 2000);
    Find("UI/FarstScren")->GetComponent<FarstScren>()->DisableAllScreens2();
    EXPECT_EQ(Find("UI/Coins")->GetComponent<engine::Text>()->text, "-");
}

TEST_F(Menus, ADoubleTapOnNextCountsTheLevelAndPaysTheRewardOnce) {
    Build();
    SetPref("Num", 3);
    SetPref("cash", 10);
    Show("Win");
    auto* win = Find("UI/Win")->GetComponent<Win>();
    win->Next();
    // Ten frames fall inside the wait before the reload, so the second press reaches the same Win
    // component. It must neither raise the level from 4 to 5 nor pay 5738 again.
    Step(10);
    win->Next();
    EXPECT_EQ(Pref("Num"), 4);
    EXPECT_EQ(Pref("cash"), 10 + 5738);
    StepSeconds(1.2f);
    EXPECT_EQ(world->sceneName(), "Menus");
    EXPECT_TRUE(Find("UI/FarstScren")->activeSelf());
    // The reloaded scene's win screen pays again only for a new press.
    EXPECT_EQ(Pref("Num"), 4);
    EXPECT_EQ(Pref("cash"), 10 + 5738);
}

}  // namespace
