#include "AdsFixture.h"
#include "game/ads/AdBreak.h"
#include "game/ads/AdKeys.h"
#include "game/ads/InterstitialCap.h"
#include "game/ads/RewardedVideo.h"
#include "game/level/Win.h"
#include "game/ui/UIFader.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/ui/Text.h"

namespace game::testing {
namespace {

engine::Routine EndSlowMotion(engine::World& world) {
    co_await engine::WaitRealtime{0.05f};
    world.time.timeScale = 1.0f;
}

// Interstitials at natural breaks: how often the rotation and the fifth network may show one,
// the game paused and hushed under an ad, a result readable before an ad covers it, and the
// rewarded video that pays only when watched to its end.
struct AdBreaks : AdsFixture {
    // The start-up scene's ads with the break (as the Ads template has them).
    std::string Scene(const std::string& more = "") {
        std::string s = kAllAds;
        s.pop_back();  // the closing bracket
        return s + R"(, {"name": "AdBreak", "components": [{"type": "AdBreak"}]})" + more + "]";
    }
    AdsDuration* rotation() { return world->FindObjectOfType<AdsDuration>(); }
    int shown() {
        int n = 0;
        for (int k = 1; k <= 5; ++k) n += client(k).counts().shown;
        return n;
    }
    double real() const { return world->time.realtimeSinceStartup; }
    // A request as a screen makes it; true when an ad went on screen.
    bool Request() {
        const int before = shown();
        Ads(*rotation());
        Step(2);
        return shown() > before;
    }
    void CloseAd() {
        ads().screen().Close();
        Step(2);
    }
};

TEST_F(AdBreaks, AFreshInstallSeesNoneInItsFirstTwoMinutesThenOneAMinuteAndARefusalLeavesTheSlot) {
    ASSERT_TRUE(LoadScene("Start", Scene()));
    StepSeconds(5);  // every network has an interstitial loaded
    // The first PLAY of a fresh install, and more: nothing, and the slot stays on network 1.
    for (float at : {5.0f, 60.0f, 119.0f}) {
        StepSeconds(at - static_cast<float>(real()));
        EXPECT_FALSE(Request()) << at;
        EXPECT_EQ(pref(PrefKeys::kADS), 1) << at;
        EXPECT_STREQ(InterstitialCap::Refusal(*world), "the first minutes of the first session");
    }
    StepSeconds(121.0f - static_cast<float>(real()));
    ASSERT_TRUE(Request());
    EXPECT_EQ(client(1).counts().shown, 1);
    EXPECT_TRUE(world->FindObjectOfType<AdBreak>()->holding());
    StepSeconds(2);
    CloseAd();
    EXPECT_FALSE(world->FindObjectOfType<AdBreak>()->holding());
    const double closedAt = real();
    StepSeconds(1.1f);
    ASSERT_EQ(pref(PrefKeys::kADS), 2);
    // Within the minute after it closed: refused, the slot still names network 2.
    for (float after : {2.0f, 30.0f, 59.0f}) {
        StepSeconds(static_cast<float>(closedAt + after - real()));
        EXPECT_FALSE(Request()) << after;
        EXPECT_EQ(pref(PrefKeys::kADS), 2) << after;
        EXPECT_STREQ(InterstitialCap::Refusal(*world), "too soon after the last one");
    }
    StepSeconds(static_cast<float>(closedAt + 60.5 - real()));
    ASSERT_TRUE(Request());
    EXPECT_EQ(client(2).counts().shown, 1);
    // While it is open nothing else may show, the fifth network's Next included.
    EXPECT_STREQ(InterstitialCap::Refusal(*world), "an ad is open");
}

TEST_F(AdBreaks, TheRemoteRecordTunesTheIntervalAndALaterSessionIsNotQuiet) {
    prefs().SetInt(AdKeys::kSessionsStarted, 1);  // played before
    ASSERT_TRUE(LoadScene("Start", Scene()));
    StepSeconds(2);
    remote().Reply("Admob", R"({"Banner": "b", "Interstitial": "i", "MinInterstitialSeconds": 10})");
    StepSeconds(4);
    EXPECT_EQ(InterstitialCap::Interval(*world), 10.0f);
    ASSERT_TRUE(Request());  // no quiet minutes
    CloseAd();
    StepSeconds(9);
    EXPECT_FALSE(Request());
    StepSeconds(1.5f);
    EXPECT_TRUE(Request());
    // Nonsense from outside keeps the figure that was good.
    InterstitialCap::SetRemoteInterval(-3);
    InterstitialCap::SetRemoteInterval(1e9f);
    EXPECT_EQ(InterstitialCap::Interval(*world), 10.0f);
}

TEST_F(AdBreaks, UnderAnAdTheGameStandsStillAndSilentAndGoesOnExactlyWhereItWas) {
    prefs().SetInt(AdKeys::kSessionsStarted, 1);
    ASSERT_TRUE(LoadScene("Start", Scene()));
    StepSeconds(5);
    auto* audio = world->GetSubsystem<engine::AudioSubsystem>();
    ASSERT_NE(audio, nullptr);
    world->time.timeScale = 0.5f;  // slow motion under way
    StepSeconds(1);
    const float gameTime = world->time.time;
    Ads(*rotation());  // the ad opens within this call
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_TRUE(audio->system().hushed());
    EXPECT_EQ(audio->system().mixer().GainFor("Music"), 0.0f);
    StepSeconds(2);  // (the stand-in closes its ad by itself after three)
    EXPECT_EQ(world->time.time, gameTime);  // not one step of play under the ad
    rotation()->StartCoroutine(EndSlowMotion(*world));  // the slow motion ends meanwhile, in a routine
    Step(10);
    EXPECT_EQ(world->time.timeScale, 0.0f);
    EXPECT_EQ(world->time.time, gameTime);
    ads().screen().Close();
    EXPECT_EQ(world->time.timeScale, 1.0f);  // the scale set meanwhile
    EXPECT_FALSE(audio->system().hushed());
    EXPECT_GT(audio->system().mixer().GainFor("Music"), 0.0f);
    Step();
    EXPECT_NEAR(world->time.time, gameTime + kFrame, 1e-4f);
}

TEST_F(AdBreaks, TheWinScreenIsReadableForOneAndAHalfSecondsBeforeItsAdCoversIt) {
    prefs().SetInt(AdKeys::kSessionsStarted, 1);
    ASSERT_TRUE(LoadScene("Level", Scene(R"(,
        {"name": "Fader", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "Image"},
                                          {"type": "UIFader", "img": {"ref": "fader"}}], "id": "fader"},
        {"name": "Win", "active": false, "components": [{"type": "Win"}]})")));
    StepSeconds(5);
    auto* fader = world->FindObjectOfType<UIFader>();
    ASSERT_NE(fader, nullptr);
    struct Case {
        const char* what;
        float fade, delay;
    } cases[] = {{"shown at once", 0, 0}, {"faded in over 0.8 s", 0.5f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fade > 0) fader->Fade(FADE::FadeIn, c.fade, c.delay);
        Find("Win")->SetActive(true);  // the screen comes up
        const double shownAt = real();
        const int before = shown();
        while (shown() == before && real() - shownAt < 5) Step();
        const double covered = real() - shownAt;
        EXPECT_GE(covered, c.fade + c.delay + 1.5 - 1e-3);
        EXPECT_LT(covered, c.fade + c.delay + 1.5 + 0.1);
        ads().screen().Close();
        Step(2);
        Find("Win")->SetActive(false);
        world->Destroy(world->FindObjectOfType<Win>());
        Step();
        world->Find("Win", true)->AddComponent<Win>();
        InterstitialCap::state.anyYet = false;  // the next case starts without an interval
    }
}

TEST_F(AdBreaks, ARewardedVideoSaysWhatItPaysAndPaysOnlyWhenWatchedToTheEnd) {
    prefs().SetInt(AdKeys::kSessionsStarted, 1);
    ASSERT_TRUE(LoadScene("Start", Scene(R"(,
        {"name": "Reward", "components": [{"type": "RewardedVideo", "status": {"ref": "offer"}}],
         "children": [{"name": "Offer", "id": "offer", "components": [{"type": "Text"}]}]})")));
    auto* video = world->FindObjectOfType<RewardedVideo>();
    auto* offer = Find("Reward/Offer")->GetComponent<engine::Text>();
    int paid = 0;
    video->onRewarded.Subscribe([&] { ++paid; });
    EXPECT_EQ(offer->text, RewardedVideo::kOffered);  // before anything plays
    StepSeconds(5);
    // Closed after two of its five seconds: nothing.
    video->Watch();
    Step(2);
    ASSERT_TRUE(ads().screen().open());
    EXPECT_TRUE(ads().screen().open()->rewardedVideo);
    StepSeconds(2);
    ads().screen().Close();
    Step(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(offer->text, RewardedVideo::kClosedEarly);
    EXPECT_EQ(client(2).counts().rewards, 0);
    // Watched to the end (the stand-in's player closes it once it has): paid once, as it closes.
    StepSeconds(3);
    video->Watch();
    Step(2);
    ASSERT_TRUE(ads().screen().open());
    StepSeconds(4.8f);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(ads().screen().open());
    StepSeconds(0.4f);
    EXPECT_FALSE(ads().screen().open());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(offer->text, RewardedVideo::kEarned);
    EXPECT_EQ(client(2).counts().rewards, 1);
    // Nothing loaded yet: it says so and asks for one.
    video->Watch();
    EXPECT_EQ(offer->text, RewardedVideo::kLoading);
    EXPECT_FALSE(ads().screen().open());
}

}  // namespace
}  // namespace game::testing
