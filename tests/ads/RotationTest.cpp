#include "AdsFixture.h"
#include "game/ads/InterstitialCap.h"

namespace game::testing {
namespace {

// The rotation alone, as the owner could tune it: no interval between interstitials (the cap is
// InterstitialCapTest's).
struct Rotation : AdsFixture {
    void SetUp() override {
        AdsFixture::SetUp();
        InterstitialCap::SetRemoteInterval(0);
    }
    AdsDuration* rotation() { return world->FindObjectOfType<AdsDuration>(); }
    // The network whose interstitial went on screen since the last call (0: none).
    int shownNetwork() {
        int shown = 0;
        for (int n = 1; n <= 4; ++n)
            if (client(n).counts().shown > shownBefore[n]) shown = n;
        for (int n = 1; n <= 4; ++n) shownBefore[n] = client(n).counts().shown;
        return shown;
    }
    int shownBefore[5] = {};

    // A request as a screen makes it, then the frames that bring the notice, then the ad closed.
    int Request() {
        Ads(*rotation());
        Step(2);
        int n = shownNetwork();
        ads().screen().Close();
        Step();
        return n;
    }
};

TEST_F(Rotation, AFreshStartServesTheFourNetworksInTurnOnePerSecond) {
    ASSERT_TRUE(LoadScene("Start", kAllAds));
    Step();
    EXPECT_EQ(pref(PrefKeys::kADS), 1);
    StepSeconds(5);  // every network has an interstitial loaded by now
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        order.push_back(Request());
        EXPECT_EQ(pref(PrefKeys::kADS), AdsDuration::kBlocked);
        StepSeconds(1.1f);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 1}));
}

TEST_F(Rotation, RequestsWithinOneSecondShowOneAdAndMoveTheSlotOnce) {
    ASSERT_TRUE(LoadScene("Start", kAllAds));
    StepSeconds(5);
    Ads(*rotation());
    Ads(*rotation());  // the win screen's start and its Next pressed at once
    StepSeconds(0.5f);
    Ads(*rotation());
    StepSeconds(0.4f);
    EXPECT_EQ(shownNetwork(), 1);
    EXPECT_EQ(client(1).counts().shows + client(2).counts().shows + client(3).counts().shows, 1);
    EXPECT_EQ(pref(PrefKeys::kADS), AdsDuration::kBlocked);
    StepSeconds(0.2f);
    EXPECT_EQ(pref(PrefKeys::kADS), 2);
}

TEST_F(Rotation, WithGameTimeStoppedTheSlotStaysHeldUntilTimeRunsAgain) {
    ASSERT_TRUE(LoadScene("Start", kAllAds));
    StepSeconds(5);
    Request();
    world->time.timeScale = 0;
    StepSeconds(3);
    EXPECT_EQ(pref(PrefKeys::kADS), AdsDuration::kBlocked);
    Ads(*rotation());
    EXPECT_EQ(shownNetwork(), 0);
    world->time.timeScale = 1;
    StepSeconds(1.0f);
    EXPECT_EQ(pref(PrefKeys::kADS), 2);
}

TEST_F(Rotation, ANetworkWithoutItsWrapperIsPassedOverAndTheSlotStillMoves) {
    ASSERT_TRUE(LoadScene("Start", R"([{"name": "AdsDuration", "components": [{"type": "AdsDuration"}]},
                                       {"name": "IS", "components": [{"type": "IS"}]}])"));
    StepSeconds(5);
    EXPECT_EQ(Request(), 0);  // slot 1: no wrapper of the first network in this program
    StepSeconds(1.1f);
    EXPECT_EQ(pref(PrefKeys::kADS), 2);
    EXPECT_EQ(Request(), 2);
}

TEST_F(Rotation, WithoutTheRotationARequestChangesNothing) {
    ASSERT_TRUE(LoadScene("Screen", R"([{"name": "IS", "components": [{"type": "IS"}]}])"));
    prefs().SetInt(PrefKeys::kADS, 1);
    StepSeconds(5);
    Ads(*IS::Instance.get());
    StepSeconds(1.5f);
    EXPECT_EQ(pref(PrefKeys::kADS), 1);
    EXPECT_EQ(client(2).counts().shows, 0);
}

TEST_F(Rotation, TheStartUpSceneEnteredAgainKeepsTheFirstComponentsAndItsKeys) {
    ASSERT_TRUE(LoadScene("Start", kAllAds));
    StepSeconds(2);
    remote().Reply("Admob", R"({"Banner": "b", "Interstitial": "i"})");
    StepSeconds(4);
    Request();  // slot 1 -> 2 after a second
    StepSeconds(1.1f);
    ASSERT_EQ(pref(PrefKeys::kADS), 2);
    ASSERT_EQ(pref(PrefKeys::kFB), 2);
    const AdsDuration* first = AdsDuration::Instance.get();
    const Admob* firstAdmob = Admob::Instance.get();
    const int initialisations = client(4).counts().initializations + client(2).counts().initializations;

    ASSERT_TRUE(world->LoadSceneNow("Start"));
    Step(2);
    // The copies removed themselves before touching a key or a network.
    EXPECT_EQ(pref(PrefKeys::kADS), 2);
    EXPECT_EQ(pref(PrefKeys::kFB), 2);
    EXPECT_EQ(pref(PrefKeys::kFB2), 1);
    EXPECT_EQ(AdsDuration::Instance.get(), first);
    EXPECT_EQ(Admob::Instance.get(), firstAdmob);
    EXPECT_EQ(client(4).counts().initializations + client(2).counts().initializations, initialisations);
    EXPECT_EQ(world->FindObjectsOfType<AdsDuration>().size(), 1u);
    EXPECT_EQ(world->FindObjectsOfType<UnityBanner>().size(), 1u);
    EXPECT_EQ(Request(), 2);  // the rotation carries on where it was
}

}  // namespace
}  // namespace game::testing
