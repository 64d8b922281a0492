/*
 * Runs the networks' wrapper components in minimal scenes against stubbed networks and checks when
 * they load, show, retry and log. A test queues failures on a stub, loads a scene, advances game
 * time, then reads the client's counters, the banners on screen or the captured log. The wrappers
 * are reached through static Instance pointers, so a test that builds several worlds resets those
 * statics before each new one.
 */
#include "AdsFixture.h"

namespace game::testing {
namespace {

struct Networks : AdsFixture {};

// Game-time waits between each failed load and the next load, for a wrapper that backs off.
TEST_F(Networks, FailedLoadsBackOffTwoFourEightSixteenThirtyTwoAndASuccessResetsTheWait) {
    // The retry count is read through a function because Instance refers to a wrapper created
    // later, inside the loop, and not yet present when the table is built.
    struct Case {
        const char* what;
        const char* scene;
        int network;
        std::function<int()> retries;
    };
    const Case cases[] = {
        {"the third network", R"([{"name": "A", "components": [{"type": "ApplovinAds"}]}])", ApplovinAds::kNetwork,
         [] { return ApplovinAds::Instance->retryAttempt; }},
        {"the first network", R"([{"name": "C", "components": [{"type": "CBAds"}]}])", CBAds::kNetwork,
         [] { return CBAds::Instance->retryAttempt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAdStatics();
        world = std::make_unique<engine::World>();
        // Queued before the scene loads, because the wrapper starts its first load without being
        // asked. Five failures produce the waits 2, 4, 8, 16 and 32, and the sixth load fills.
        stub(c.network).FailNextLoads(5);
        ASSERT_TRUE(LoadScene("Start", c.scene));
        std::vector<float> waits;
        // A negative failedAt means no failure is waiting for its retry, so the very first load
        // records no wait.
        float failedAt = -1;
        int loads = 0, failures = 0;
        // The six expected waits add up to 64 s. The limit of 130 leaves room for the loads
        // themselves and still ends the loop if a wrapper stops retrying.
        while (now() < 130 && waits.size() < 6) {
            Step();
            // Failures are read before loads, so a retry in the same frame as its failure would be
            // recorded as a wait of 0 and fail the comparison.
            if (client(c.network).counts().loadFailures > failures) {
                failures = client(c.network).counts().loadFailures;
                failedAt = now();
            }
            if (client(c.network).counts().loads > loads) {
                loads = client(c.network).counts().loads;
                // Time moves in whole frames, so a retry can be seen slightly late; rounding turns
                // a wait such as 2.02 into 2.
                if (failedAt >= 0) waits.push_back(std::round(now() - failedAt));
                failedAt = -1;
                if (loads == 6) {
                    // The sixth load fills: the count is reset; the next failure waits 2 s again.
                    StepUntil([&] { return client(c.network).counts().loaded == 1; }, 5);
                    EXPECT_EQ(c.retries(), 0);
                    stub(c.network).FailNextLoads(1);
                    // Showing uses up the filled ad. The seventh load then meets the one failure
                    // queued above, and the eighth follows after the sixth recorded wait, which is
                    // 2 again and not 64.
                    if (c.network == ApplovinAds::kNetwork) ApplovinAds::Instance->showInterstitial();
                    if (c.network == CBAds::kNetwork) CBAds::Instance->showInterstitial();
                    Step(3);
                    ads().screen().Close();
                }
            }
        }
        EXPECT_EQ(waits, (std::vector<float>{2, 4, 8, 16, 32, 2}));
    }
}

TEST_F(Networks, AWrapperNeverHasTwoLoadsUnderWayNorLoadsEarlyDuringItsWait) {
    stub(ApplovinAds::kNetwork).FailNextLoads(1);
    ASSERT_TRUE(LoadScene("Start", R"([{"name": "A", "components": [{"type": "ApplovinAds"}]},
                                       {"name": "C", "components": [{"type": "CBAds"}]}])"));
    size_t most = 0;
    for (int i = 0; i < 200; ++i) {  // the rotation asks again and again while loads run and fail
        ApplovinAds::Instance->showInterstitial();
        CBAds::Instance->showInterstitial();
        Step();
        for (int n : {ApplovinAds::kNetwork, CBAds::kNetwork}) most = std::max(most, client(n).loadsUnderWay().size());
    }
    // Exactly 1 is expected: 0 would mean that no load was ever seen under way and the loop had
    // proved nothing.
    EXPECT_EQ(most, 1u);
    // The loop ends before the retry is due, so a count of 2 could only come from a show request
    // that started a load during the wait.
    EXPECT_EQ(client(ApplovinAds::kNetwork).counts().loads, 1);  // failed at 2.3 s, the retry is due at 4.3 s
    EXPECT_EQ(client(ApplovinAds::kNetwork).counts().joinedLoads, 0);
    EXPECT_EQ(client(CBAds::kNetwork).counts().joinedLoads, 0);
}

TEST_F(Networks, TheFourthNetworkLogsTheShowBeforeTheNextLoadAndNeverRetriesAFailedLoad) {
    stub(UnityAds::kNetwork).FailNextLoads(1);
    ASSERT_TRUE(LoadScene("Start", R"([{"name": "U", "components": [{"type": "UnityAds"}]},
                                       {"name": "I", "components": [{"type": "UnityInterstitial"}]}])"));
    StepSeconds(2);
    EXPECT_TRUE(log.Contains("Unity Ads initialization complete."));
    EXPECT_TRUE(log.Contains("Error loading Ad Unit: Interstitial_Android - NO_FILL - no ad to show right now"));
    StepSeconds(5);
    EXPECT_EQ(client(4).counts().loads, 1);  // no retry

    log.Clear();
    // The stub's single failure is already spent, so the load started here fills and the second
    // ShowAd below has an ad to show.
    UnityInterstitial::Instance->ShowAd();  // nothing loaded: the show fails, a load starts
    StepSeconds(1.5f);
    // The whole log is compared in order. The loading line stands before the error because the
    // failed show is reported only after the next load has been asked for.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android",
                                                     "Error showing Ad Unit Interstitial_Android: NOT_READY - no ad has loaded for this unit"}));
    log.Clear();
    UnityInterstitial::Instance->ShowAd();
    Step(2);
    EXPECT_EQ(client(4).counts().shown, 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Showing Ad: Interstitial_Android", "Loading Ad: Interstitial_Android"}));
}

TEST_F(Networks, EachPlatformGetsItsOwnGameIdAndUnits) {
    struct Case {
        engine::RunningPlatformKind platform;
        const char* gameId;
        const char* interstitial;
        const char* banner;
    };
    const Case cases[] = {
        {engine::RunningPlatformKind::Android, "4917356", "Interstitial_Android", "Banner_Android"},
        {engine::RunningPlatformKind::IOS, "4917357", "Interstitial_iOS", "Banner_iOS"},
        {engine::RunningPlatformKind::Desktop, "4917356", "Interstitial_Android", "Banner_Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::RunningPlatformName(c.platform));
        ResetAdStatics();
        // The override comes before the scene loads, so that the components find it when they
        // choose their ids. Desktop is expected to use the Android values.
        engine::OverrideRunningPlatform(c.platform);
        world = std::make_unique<engine::World>();
        // Without this the previous case's lines would still be in the log and could satisfy the
        // Contains checks below.
        log.Clear();
        ASSERT_TRUE(LoadScene("Start", R"([{"name": "U", "components": [{"type": "UnityAds"}]},
                                           {"name": "I", "components": [{"type": "UnityInterstitial"}]},
                                           {"name": "B", "components": [{"type": "UnityBanner"}]}])"));
        StepSeconds(2);
        EXPECT_EQ(UnityAds::Instance->_gameId, c.gameId);
        EXPECT_EQ(UnityInterstitial::Instance->_adUnitId, c.interstitial);
        EXPECT_EQ(UnityBanner::Instance->_adUnitId, c.banner);
        EXPECT_TRUE(log.Contains("Unity Ads initialization complete."));  // both ids are the app's
        EXPECT_TRUE(log.Contains("Banner loaded"));
        ASSERT_EQ(ads().screen().banners().size(), 1u);
        EXPECT_TRUE(ads().screen().banners()[0]->visible());  // shown as soon as it loaded
        EXPECT_EQ(ads().screen().banners()[0]->unit, c.banner);
    }
}

TEST_F(Networks, AWrongGameIdAndAFailedBannerAreLoggedAsTheNetworkSaysThem) {
    // The scene overrides the component's game id with one that is not the app's. Initialisation
    // fails, and the banner, which depends on it, reports an error of its own.
    ASSERT_TRUE(LoadScene("Start", R"([{"name": "U", "components": [{"type": "UnityAds", "_androidGameId": "1234567"}]},
                                       {"name": "B", "components": [{"type": "UnityBanner"}]}])"));
    StepSeconds(2);
    EXPECT_TRUE(log.Contains("Unity Ads Initialization Failed: INVALID_KEY - the key is not this app's"));
    EXPECT_TRUE(log.Contains("Banner Error: the network has not been initialised"));
    EXPECT_FALSE(log.Contains("Banner loaded"));
}

TEST_F(Networks, TheSecondNetworkAsksForNoAdInItsFirstThreeSeconds) {
    ASSERT_TRUE(LoadScene("Start", R"([{"name": "IS", "components": [{"type": "IS"}]}])"));
    StepSeconds(2.9f);
    IS::Instance->showInterstitial();
    // At about 2.9 s the show fails for want of an ad, and the failed show must not start a load
    // either. The first load is seen only after two more seconds.
    Step(2);
    EXPECT_EQ(client(IS::kNetwork).counts().loads, 0);
    EXPECT_EQ(client(IS::kNetwork).counts().showFailures, 1);
    StepSeconds(2);
    EXPECT_EQ(client(IS::kNetwork).counts().loads, 1);
    IS::Instance->showInterstitial();
    Step(2);
    ads().screen().Close();  // closed: the next one is asked for at once
    Step(2);
    EXPECT_EQ(client(IS::kNetwork).counts().loads, 2);

    IS::Instance->RequestBanner();
    IS::Instance->showBanner();
    StepSeconds(2);
    ASSERT_EQ(ads().screen().banners().size(), 1u);
    EXPECT_EQ(ads().screen().banners()[0]->size, engine::BannerSize::Smart);
    ads().screen().ClickBanner(IS::kNetwork, IS::kBannerUnit);  // a tapped banner is destroyed
    Step(2);
    EXPECT_TRUE(ads().screen().banners().empty());
}

TEST_F(Networks, TheBannerWrapperOutlivingItsButtonsLeavesTheGoneOnesAlone) {
    WriteAsset("scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
    // The two buttons have different lifetimes: Load goes with its scene, while Kept survives the
    // change, as the wrapper does. Destroying the wrapper then has to cope with one reference that
    // is gone and one that is live.
    ASSERT_TRUE(LoadScene("Start", R"([
        {"name": "B", "components": [{"type": "UnityBanner", "_loadBannerButton": {"ref": "load"},
                                      "_showBannerButton": {"ref": "kept"}}]},
        {"name": "Load", "id": "load", "components": [{"type": "Button"}]},
        {"name": "Kept", "id": "kept", "dontDestroyOnLoad": true, "components": [{"type": "Button"}]}])"));
    Step();
    auto* kept = Find("Kept")->GetComponent<engine::Button>();
    int clicks = 0;
    // This listener belongs to the test, not to the wrapper. The final count of 0 therefore shows
    // that destroying the wrapper empties the button's whole listener list, not just the wrapper's
    // own entry.
    kept->onClick.Subscribe([&] { ++clicks; });
    ASSERT_TRUE(world->LoadSceneNow("Next"));  // the load button goes with its scene
    Step();
    world->Destroy(Find("B"));
    Step();
    kept->Click();
    EXPECT_EQ(clicks, 0);  // its listeners were removed with the wrapper
}

}  // namespace
}  // namespace game::testing
