#include "../support/HeadlessScript.h"

namespace {

using enginetest::Json;

// The ads demo scene played headless by a script, as the start-up scene and a level will: the
// consent accepted, the remote ids answered, one interstitial of each of the four networks
// through the rotation and the fifth network's through the win screen's Next (the remote record
// turns the interval between interstitials and the first session's quiet minutes off).
TEST(AdsRun, EachNetworkShowsOnceAndTheDumpsSayWhatHappened) {
    enginetest::HeadlessScript run("ads-run");
    const std::string script = R"(
{"at": 0.5, "cmd": "tap", "object": "ConsentPanel/Panel/Card/Accept"}
{"at": 1.0, "cmd": "remote_reply", "path": "Admob", "record": {"Banner": "demo-banner-bottom", "Interstitial": "demo-interstitial", "MinInterstitialSeconds": 0, "FirstSessionQuietSeconds": 0}}
{"at": 1.0, "cmd": "ad_fail_next", "network": 3}
{"at": 1.1, "cmd": "dump", "objects": false, "prefs": ["ADS", "FB", "FB2", "ConsentAccepted"]}
{"at": 7.0, "cmd": "tap", "object": "AdsPanel/RequestAd"}
{"at": 7.5, "cmd": "dump", "objects": false}
{"at": 7.6, "cmd": "ad_close"}
{"at": 9.0, "cmd": "tap", "object": "AdsPanel/RequestAd"}
{"at": 9.5, "cmd": "ad_close"}
{"at": 11.0, "cmd": "tap", "object": "AdsPanel/RequestAd"}
{"at": 11.5, "cmd": "ad_close"}
{"at": 13.0, "cmd": "tap", "object": "AdsPanel/RequestAd"}
{"at": 13.5, "cmd": "ad_close"}
{"at": 14.0, "cmd": "tap", "object": "AdsPanel/NextLevelAd"}
{"at": 14.5, "cmd": "dump", "objects": false, "prefs": ["ADS", "FB", "FB2"], "components": ["Admob", "ApplovinAds"]}
{"at": 14.6, "cmd": "ad_close"}
{"at": 14.7, "cmd": "ad_close"}
{"at": 14.8, "cmd": "dump", "objects": false}
{"at": 15.8, "cmd": "dump", "objects": false, "prefs": ["ADS"]}
{"at": 15.9, "cmd": "quit"}
)";
    std::vector<Json> dumps = run.Run("AdsDemo", script);
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0]["prefs"]["ConsentAccepted"], 1);
    EXPECT_EQ(dumps[0]["services"]["ads"]["consent"], "personalised");
    EXPECT_EQ(dumps[0]["prefs"]["FB"], 1);

    const Json& during = dumps[1]["services"]["ads"];
    ASSERT_TRUE(during["open"].is_object());
    EXPECT_EQ(during["open"]["network"], 1);
    EXPECT_EQ(during["open"]["title"], "Demo Network 1");

    const Json& end = dumps[2];
    const Json& networks = end["services"]["ads"]["networks"];
    ASSERT_EQ(networks.size(), 5u);
    for (const Json& n : networks) EXPECT_EQ(n["shown"], 1) << "network " << n["network"];
    EXPECT_EQ(networks[2]["loadFailures"], 1);  // the third network failed once and backed off
    EXPECT_GE(networks[2]["loaded"], 1);
    EXPECT_EQ(end["services"]["ads"]["open"]["network"], 5);
    EXPECT_EQ(end["prefs"]["FB"], 2);
    // Round again (game time stood still while each ad was open, so the last setter ran later);
    // the fifth network leaves the slot alone.
    EXPECT_EQ(dumps[4]["prefs"]["ADS"], 1);
    const Json* admob = enginetest::FieldsIn(end, "Ads/Admob", "Admob");
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ((*admob)["InterstitialF"], "demo-interstitial");
    // The fourth network's banner is up from the start, at the bottom.
    const Json& banners = end["services"]["ads"]["banners"];
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["network"], 4);
    EXPECT_EQ(banners[0]["visible"], true);
    // The log of the whole run, dump by dump.
    std::string log;
    for (const Json& d : dumps)
        for (const Json& l : d["log"]) log += l.get<std::string>() + "\n";
    EXPECT_NE(log.find("Showing Ad: Interstitial_Android\nLoading Ad: Interstitial_Android\n"), std::string::npos) << log;
    EXPECT_NE(log.find("demo-interstitial\ndemo-banner-bottom\n"), std::string::npos) << log;
    EXPECT_NE(log.find("automation: script line 18: no ad is open"), std::string::npos) << log;
}

}  // namespace
