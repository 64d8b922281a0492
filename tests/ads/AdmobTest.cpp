#include <chrono>
#include <thread>

#include "../services/LocalHttpServer.h"
#include "AdsFixture.h"

namespace game::testing {
namespace {

constexpr const char* kOnlyAdmob = R"([{"name": "Admob", "components": [{"type": "Admob"}]}])";
constexpr const char* kIds = R"({"Banner": "demo-banner", "Interstitial": "demo-inter"})";

struct AdmobStart : AdsFixture {
    Admob* admob() { return Admob::Instance.get(); }
    engine::AdClient& network() { return client(Admob::kNetwork); }
    void Start() {
        ASSERT_TRUE(LoadScene("Start", kOnlyAdmob));
        Step();
    }
};

TEST_F(AdmobStart, IdsInTheFirstFiveSecondsStartTheNetworkOnceAtFiveSeconds) {
    Start();
    EXPECT_EQ(pref(PrefKeys::kFB), 1);
    EXPECT_EQ(pref(PrefKeys::kFB2), 1);
    StepSeconds(2);
    ASSERT_TRUE(remote().Reply("Admob", kIds));
    StepSeconds(2.9f);
    EXPECT_EQ(admob()->InterstitialF, "demo-inter");
    EXPECT_EQ(network().counts().initializations, 0);  // not before five seconds
    StepSeconds(0.2f);
    EXPECT_EQ(pref(PrefKeys::kFB), 2);
    EXPECT_EQ(pref(PrefKeys::kFB2), 1);
    EXPECT_EQ(network().counts().initializations, 1);
    EXPECT_EQ(network().counts().loads, 1);
    const std::vector<std::string> lines = log.Lines();
    auto inter = std::find(lines.begin(), lines.end(), "demo-inter");
    ASSERT_NE(inter, lines.end());
    ASSERT_NE(inter + 1, lines.end());
    EXPECT_EQ(*(inter + 1), "demo-banner");
    StepSeconds(5);
    EXPECT_EQ(remote().started(), 1);  // no further reads
    EXPECT_EQ(network().counts().initializations, 1);
    EXPECT_EQ(log.Count("vide"), 0);
}

TEST_F(AdmobStart, IdsAfterEightSecondsAreReadAgainOneReadAtATimeAndStartTheNetworkAtOnce) {
    Start();
    StepSeconds(1);
    ASSERT_TRUE(remote().Fail("Admob", "connection reset"));
    StepSeconds(4.1f);
    EXPECT_EQ(pref(PrefKeys::kFB2), 2);
    EXPECT_EQ(remote().started(), 2);  // the retry began at five seconds...
    EXPECT_EQ(log.Count("vide"), 1);
    StepSeconds(1.5f);
    EXPECT_EQ(remote().started(), 2);  // ...and none starts while it is under way
    ASSERT_TRUE(remote().Fail("Admob", "connection reset"));
    StepSeconds(0.9f);
    EXPECT_EQ(remote().started(), 2);  // a second between a failed read and the next
    StepSeconds(0.2f);
    EXPECT_EQ(remote().started(), 3);
    EXPECT_EQ(log.Count("vide"), 2);
    StepSeconds(8.0f - now());
    ASSERT_TRUE(remote().Reply("Admob", kIds));
    Step();  // the answer arrives at the start of this frame; the same frame starts the network
    EXPECT_EQ(pref(PrefKeys::kFB), 2);
    EXPECT_EQ(network().counts().initializations, 1);
    EXPECT_EQ(network().counts().loads, 1);
    StepSeconds(3);
    EXPECT_EQ(remote().started(), 3);
    EXPECT_EQ(log.Count("vide"), 2);
}

TEST_F(AdmobStart, IdsThatNeverComeKeepOneReadGoingAndNothingIsShownOrLoaded) {
    Start();
    int failed = 0;
    while (now() < 20) {
        if (remote().Fail("Admob", "no answer")) ++failed;
        Step();
        admob()->showInterstitial();  // the win screen's Next, pressed again and again
    }
    EXPECT_EQ(pref(PrefKeys::kFB), 1);
    EXPECT_EQ(pref(PrefKeys::kFB2), 2);
    EXPECT_EQ(log.Count("vide"), remote().started() - 1);
    EXPECT_LE(remote().started(), 17);  // the first read, then at most one a second from 5 s on
    EXPECT_GE(remote().started(), 10);
    EXPECT_EQ(network().counts().loads, 0);
    EXPECT_EQ(network().counts().shows, 0);
    EXPECT_EQ(network().counts().initializations, 0);
}

TEST_F(AdmobStart, RemoteValuesAreUsedOnlyAsCleanTextOfBoundedLength) {
    struct Case {
        const char* what;
        std::string record;
        std::string inter, banner;
    };
    const std::string longId(300, 'a');
    const Case cases[] = {
        {"numbers", R"({"Banner": 7, "Interstitial": 42})", "", ""},
        {"objects", R"({"Banner": {"x": "y"}, "Interstitial": ["i"]})", "", ""},
        {"spaces and controls", "{\"Banner\": \"  b-1\\t\", \"Interstitial\": \" i\\u0007-\\n1 \"}", "i-1", "b-1"},
        {"only spaces", R"({"Banner": "   ", "Interstitial": "   "})", "", ""},
        {"no banner child", R"({"Interstitial": "i-2"})", "i-2", ""},
        {"too long", "{\"Interstitial\": \"" + longId + "\"}", std::string(Admob::kMaxIdLength, 'a'), ""},
        {"not a record", R"("Admob")", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAdStatics();
        world = std::make_unique<engine::World>();
        Start();
        ASSERT_TRUE(remote().Reply("Admob", c.record));
        Step(2);
        EXPECT_EQ(admob()->InterstitialF, c.inter);
        EXPECT_EQ(admob()->BannerF, c.banner);
    }
}

TEST_F(AdmobStart, ShowsAndLoadsWaitForTheNetworkAndANewHandleReplacesTheOld) {
    Start();
    admob()->showInterstitial();  // no id yet, no network
    StepSeconds(1);
    EXPECT_EQ(network().counts().loads + network().counts().shows, 0);
    ASSERT_TRUE(remote().Reply("Admob", kIds));
    StepSeconds(1);
    admob()->showInterstitial();  // an id, but the network is not started before five seconds
    admob()->RequestBanner();
    Step();
    EXPECT_EQ(network().counts().loads + network().counts().shows + network().counts().bannerLoads, 0);

    StepSeconds(5.0f);  // started at five seconds, loaded 1.5 s later
    ASSERT_TRUE(network().IsReady("demo-inter"));
    admob()->showInterstitial();
    Step(2);
    EXPECT_EQ(network().counts().shown, 1);
    ads().screen().Close();
    admob()->showInterstitial();  // the shown one is spent: this only asks for a new one
    admob()->showInterstitial();  // and this replaces that handle with another
    Step(2);
    EXPECT_EQ(network().counts().shown, 1);
    EXPECT_EQ(network().counts().loads, 3);
    EXPECT_EQ(network().loadsUnderWay(), (std::vector<std::string>{"demo-inter"}));
    StepSeconds(2);
    EXPECT_EQ(network().counts().loaded, 2);  // the replaced load never answers

    admob()->RequestBanner();
    admob()->showBanner();
    StepSeconds(2);
    ASSERT_EQ(ads().screen().banners().size(), 1u);
    EXPECT_TRUE(ads().screen().banners()[0]->visible());
    ads().screen().ClickBanner(Admob::kNetwork, "demo-banner");  // the banner opened: it goes
    Step(2);
    EXPECT_TRUE(ads().screen().banners().empty());
}

// The record read through the real transport from a server on this machine.
struct AdmobOverHttp : AdmobStart {
    void Serve(const servicestest::LocalHttpServer& server) {
        engine::Services& s = engine::Services::Of(*world);
        s.remote().UseBackend(engine::CreateNetworkRemoteBackend());
        ASSERT_TRUE(s.remote().SetEndpoint(server.url() + "/db"));
        s.remote().SetTimeout(0.3);
    }
    // Frames of 1/60 s paced to real time, so that the worker's answer can come in.
    void StepRealtime(float seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Step();
        }
    }
};

TEST_F(AdmobOverHttp, AnswersOfTheServerGiveIdsOnlyWhenTheyAreGoodText) {
    using servicestest::HttpAnswer;
    struct Case {
        const char* what;
        HttpAnswer answer;
        std::string inter;
    };
    const Case cases[] = {
        {"a good record", HttpAnswer::Body(200, kIds), "demo-inter"},
        {"a slow server", HttpAnswer::Stall(), ""},
        {"a failing server", HttpAnswer::Body(503, "busy"), ""},
        {"an oversized answer", HttpAnswer::Huge(1u << 20, true), ""},
        {"values that are not text", HttpAnswer::Body(200, R"({"Banner": true, "Interstitial": 5})"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAdStatics();
        world = std::make_unique<engine::World>();
        servicestest::LocalHttpServer server(c.answer);
        Serve(server);
        Start();
        StepRealtime(0.7f);  // 0.84 s of real time: past the time-out, before the retries
        EXPECT_FALSE(admob()->reading()) << "a read outlived its time-out";
        EXPECT_EQ(admob()->InterstitialF, c.inter);
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], "GET /db/Admob.json HTTP/1.1");
        world.reset();  // ends the world's reads before the server goes
    }
}

}  // namespace
}  // namespace game::testing
