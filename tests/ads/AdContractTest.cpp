#include "AdsFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game::testing {
namespace {

using engine::AdNotice;
using engine::AdNoticeKind;

struct Contract : AdsFixture {
    std::vector<std::string> heard;
    void Listen(int n) {
        client(n).notices.Subscribe([this](const AdNotice& a) {
            // A line is the kind, a space, the unit and, on failure, a space and the error. An
            // empty unit therefore leaves a trailing space in "Initialized " and two spaces in a
            // refused load.
            heard.push_back(std::string(engine::AdNoticeKindName(a.kind)) + " " + a.unit +
                            (a.error == engine::AdError::None ? "" : std::string(" ") + engine::AdErrorName(a.error)));
        });
    }
    void Initialise(int n) {
        engine::AdInit init;
        init.key = ads().NetworkSettings(n).key;
        client(n).Initialize(init);
    }
};

TEST_F(Contract, NoticesComeInALaterFrameAndALoadUnderWayIsJoined) {
    Listen(2);
    Initialise(2);
    client(2).Load("unit");
    // Joins the load above: the counters below show one load and one joined load, and a single
    // Loaded notice answers both.
    client(2).Load("unit");
    client(2).Load("");                  // refused, the same way as any failure
    client(2).Load(std::string(200, 'x'));
    client(2).Show("unit");             // nothing loaded yet
    EXPECT_TRUE(heard.empty());         // nothing inside the calls
    Step();
    // Only the three refusals are due after one frame; the start of the network and the real load
    // take longer. The 200-character id comes back cut to 128.
    EXPECT_EQ(heard, (std::vector<std::string>{"LoadFailed  INVALID_ARGUMENT",
                                               "LoadFailed " + std::string(128, 'x') + " INVALID_ARGUMENT",
                                               "ShowFailed unit NOT_READY"}));
    heard.clear();
    StepSeconds(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"Initialized ", "Loaded unit"}));
    EXPECT_EQ(client(2).counts().loads, 1);
    EXPECT_EQ(client(2).counts().joinedLoads, 1);
    EXPECT_TRUE(log.Contains("ads: network 2: load of an empty or malformed ad unit id"));
    EXPECT_TRUE(client(2).IsReady("unit"));

    heard.clear();
    client(2).Show("unit");
    client(3).Show("other");  // one interstitial on screen at a time, whatever the network
    Step(2);
    // Only network 2 is listened to, so the refusal of network 3 shows in its counter and not in
    // this list.
    EXPECT_EQ(heard, (std::vector<std::string>{"Shown unit"}));
    EXPECT_EQ(client(3).counts().showFailures, 1);
    ASSERT_TRUE(ads().screen().open());
    EXPECT_EQ(ads().screen().open()->network, 2);
    ads().screen().Click();
    ads().screen().Close();
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"Shown unit", "Clicked unit", "Closed unit"}));
    EXPECT_FALSE(client(2).IsReady("unit"));  // a shown ad is spent
}

TEST_F(Contract, TheStandInClosesItsAdBySelfAndFailsLoadsWhenTold) {
    Initialise(4);
    stub(4).FailNextLoads(2, engine::AdError::Timeout);
    // Each load gets 1.5 s to be answered before the next, which would otherwise join it. The
    // first two use up the ordered failures and the third fills.
    for (int i = 0; i < 3; ++i) {
        client(4).Load("u");
        StepSeconds(1.5f);
    }
    EXPECT_EQ(client(4).counts().loadFailures, 2);
    EXPECT_EQ(client(4).recent().back(), "Loaded u");
    client(4).Show("u");
    StepSeconds(2.9f);
    EXPECT_TRUE(ads().screen().open());
    StepSeconds(0.2f);  // the settings' three seconds
    EXPECT_FALSE(ads().screen().open());
    EXPECT_EQ(world->time.timeScale, 1.0f);  // the stand-in holds no time
}

TEST_F(Contract, ConsentAndAWrongNetworkNumberReachTheClientsSafely) {
    ads().SetConsent(engine::AdConsent::Personalised);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(ads().simulated(n)->consent(), engine::AdConsent::Personalised);
    // An unknown number still yields a client that can be called, and the mistake is logged.
    engine::AdClient& none = ads().Client(9);
    EXPECT_TRUE(log.Contains("ads: there is no ad network 9"));
    none.Load("u");
    StepSeconds(2);
    EXPECT_EQ(none.counts().loadFailures, 1);  // never initialised: nothing ever fills
}

TEST_F(Contract, TheDemoNetworkDrawsItsAdOverTheGameAndClosesItOnlyOnceItsCountdownEnds) {
    ads().UseDemoBackends();
    ads().SetConsent(engine::AdConsent::Personalised);
    Initialise(3);
    client(3).Load("3f9a1c2be07d5a64");
    StepSeconds(3);
    engine::SimulatedAdBackend* demo = ads().simulated(3);
    ASSERT_STREQ(demo->Name(), "demo");
    // Fill rate 0.6: whether this one filled is the network's draw; load until one does.
    while (!client(3).IsReady("3f9a1c2be07d5a64")) {
        client(3).Load("3f9a1c2be07d5a64");
        // Long enough for the load to be answered, so that the next turn starts a new one instead
        // of joining it.
        StepSeconds(2.2f);
    }
    client(3).Show("3f9a1c2be07d5a64");
    Step();
    engine::GameObject* page = Find("DemoAds/Interstitial");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeInHierarchy());
    EXPECT_TRUE(ads().interstitialOpen());
    EXPECT_EQ(Find("DemoAds/Interstitial/Card/Band/Network")->GetComponent<engine::Text>()->text, "Demo Network 3");
    auto* close = Find("DemoAds/Interstitial/TopBar")->GetComponent<engine::Button>();
    auto* countdown = Find("DemoAds/Interstitial/TopBar/Countdown")->GetComponent<engine::Text>();
    EXPECT_EQ(countdown->text, "Close in 5");
    close->Click();  // not before the countdown ends
    // With 4.5 of the five seconds gone, the half second left is shown rounded up, as 1. The early
    // click has neither closed the ad nor changed the count.
    StepSeconds(4.5f);
    EXPECT_TRUE(ads().screen().open());
    EXPECT_EQ(countdown->text, "Close in 1");
    StepSeconds(0.6f);
    EXPECT_EQ(countdown->text, "X  CLOSE");
    close->Click();
    Step();
    EXPECT_FALSE(ads().screen().open());
    EXPECT_FALSE(ads().interstitialOpen());
    // The ad counts as closed one frame before its page is looked for, so the removal gets this
    // extra frame.
    Step();
    EXPECT_EQ(Find("DemoAds/Interstitial"), nullptr);

    client(3).LoadBanner("b", engine::BannerSize::Smart, engine::BannerPosition::BottomCenter);
    // The banner may not be loaded yet. The request to show it stands, so the loop below repeats
    // only the load until the banner appears, for at most 20 waits.
    client(3).ShowBanner("b");
    for (int tries = 0; tries < 20 && !Find("DemoAds/BottomBanner"); ++tries) {
        StepSeconds(2.2f);
        if (!Find("DemoAds/BottomBanner")) client(3).LoadBanner("b", engine::BannerSize::Smart, engine::BannerPosition::BottomCenter);
    }
    ASSERT_NE(Find("DemoAds/BottomBanner"), nullptr);
    client(3).HideBanner("b");
    Step(2);
    EXPECT_EQ(Find("DemoAds/BottomBanner"), nullptr);
}

// The demo network's ads answer the keys and a controller as their close button does: an
// interstitial not before its countdown ends, a rewarded video at any time (early: no reward).
TEST_F(Contract, TheDemoAdsCloseFromTheKeysAndARewardedVideoMayBeLeftEarly) {
    ads().UseDemoBackends();
    Initialise(2);
    // Key down and key up get a frame each, so one press is over before the next begins.
    auto press = [&](engine::KeyCode k) {
        world->GetSubsystem<engine::Input>()->QueueKey(k, true);
        Step();
        world->GetSubsystem<engine::Input>()->QueueKey(k, false);
        Step();
    };
    // Asks again after each failed draw, up to 30 times, and reports whether the unit is ready in
    // the end, so a run of bad luck fails the test instead of hanging it.
    auto loaded = [&](const std::string& unit) {
        for (int tries = 0; tries < 30 && !client(2).IsReady(unit); ++tries) {
            client(2).Load(unit);
            StepSeconds(1.6f);
        }
        return client(2).IsReady(unit);
    };
    ASSERT_TRUE(loaded("inter"));
    client(2).Show("inter");
    Step();
    press(engine::KeyCode::Return);
    EXPECT_TRUE(ads().screen().open());  // the countdown runs
    // Takes the ad past its five-second countdown, after which the controller button is obeyed.
    StepSeconds(5.1f);
    press(engine::KeyCode::JoystickB);
    EXPECT_FALSE(ads().screen().open());

    ASSERT_TRUE(loaded("video"));
    client(2).ShowRewarded("video");
    Step();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // label begins with SKIP.
    EXPECT_EQ(Find("DemoAds/Interstitial/TopBar/Countdown")->GetComponent<engine::Text>()->text.rfind("SKIP", 0), 0u);
    StepSeconds(1);
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(ads().screen().open());
    Step(2);
    EXPECT_EQ(client(2).counts().rewards, 0);
    // Both the interstitial and the abandoned video count as closed; only the reward is withheld.
    EXPECT_EQ(client(2).counts().closed, 2);
}

TEST_F(Contract, TheDemoNetworksFailAndFillByTheirRates) {
    struct Case {
        float rate;
        int fills;
    };
    // Rates of 0 and 1 leave nothing to chance, so exact counts can be expected: no fills and 40
    // failures, then 40 fills and no failures.
    for (Case c : {Case{0.0f, 0}, Case{1.0f, 40}}) {
        // The settings are written before the new world is made and its network initialised, so
        // each case runs at its own rate and counts from zero.
        WriteAsset("settings/Ads.json", R"({"type": "AdSettings", "networks": [{"number": 2, "fillRate": )" +
                                            std::to_string(c.rate) + R"(, "loadSeconds": 0.1}]})");
        world = std::make_unique<engine::World>();
        ads().UseDemoBackends();
        Initialise(2);
        for (int i = 0; i < 40; ++i) {
            // Each load names a different unit, 0u to 39u, because repeats of one unit would be
            // joined and counted once.
            client(2).Load(std::to_string(i) + "u");
            Step();
        }
        // The last loads are still under way here; at 0.1 s each, one second lets them all answer.
        StepSeconds(1);
        EXPECT_EQ(client(2).counts().loaded, c.fills) << c.rate;
        EXPECT_EQ(client(2).counts().loadFailures, 40 - c.fills) << c.rate;
    }
}

}  // namespace
}  // namespace game::testing
