#include "game/ads/GDPR.h"
#include "AdsFixture.h"

namespace game::testing {
namespace {

struct Consent : AdsFixture {
    static constexpr const char* kScene = R"([
        {"name": "Consent", "components": [{"type": "GDPR", "pan": {"ref": "pan"}}],
         "children": [{"name": "Panel", "id": "pan"}]}])";
    engine::GameObject* panel() { return Find("Consent/Panel"); }
    GDPR* gdpr() { return Find("Consent")->GetComponent<GDPR>(); }
};

TEST_F(Consent, TheFirstRunShowsThePanelUntilAcceptedAndHidesItTheFrameAfter) {
    ASSERT_TRUE(LoadScene("Start", kScene));
    StepSeconds(3);
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(ads().consent(), engine::AdConsent::NonPersonalised);
    gdpr()->OnClick();
    EXPECT_TRUE(panel()->activeSelf());
    Step();
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(pref(PrefKeys::kConsent), 1);
    EXPECT_EQ(gdpr()->check, 1);
    EXPECT_EQ(ads().consent(), engine::AdConsent::Personalised);
}

TEST_F(Consent, LaterRunsNeverShowThePanelNotEvenInTheFirstFrame) {
    prefs().SetInt(PrefKeys::kConsent, 1);
    ASSERT_TRUE(LoadScene("Start", kScene));
    // Loaded and woken, nothing drawn yet: already hidden.
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(ads().consent(), engine::AdConsent::Personalised);
    ASSERT_TRUE(world->LoadSceneNow("Start"));  // every scene load alike
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(Consent, OnlyTheAcceptedValueCountsAndTheSettingsCanShowThePanelAgain) {
    for (int value : {0, 2, -1, 500}) {
        prefs().SetInt(PrefKeys::kConsent, value);
        ASSERT_TRUE(LoadScene("Start", kScene));
        Step(2);
        EXPECT_TRUE(panel()->activeSelf()) << value;
    }
    prefs().SetInt(PrefKeys::kConsent, 1);
    Step();
    ASSERT_FALSE(panel()->activeSelf());
    gdpr()->ShowAgain();
    Step(30);
    EXPECT_TRUE(panel()->activeSelf());  // stays while the player reads it
    gdpr()->OnClick();
    Step();
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(pref(PrefKeys::kConsent), 1);
}

}  // namespace
}  // namespace game::testing
