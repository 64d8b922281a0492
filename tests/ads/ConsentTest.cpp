/*
 * Plays the consent panel through its whole life: shown until answered, hidden by a stored answer,
 * brought back from the settings, and answered by key. Each test loads a scene, answers through
 * the GDPR component or a key press, and then checks three results: whether the panel is active,
 * which preference keys are set, and what consent the ad networks hold. The networks hear an
 * answer within the call itself, while the panel goes only in a following frame, so the tests
 * place their Step calls between those checks with care.
 */
#include "game/ads/GDPR.h"
#include "AdsFixture.h"
#include "game/ads/AdKeys.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game::testing {
namespace {

struct Consent : AdsFixture {
    // The component finds its panel through the reference "pan", which matches the child's id and
    // not its name.
    static constexpr const char* kScene = R"([
        {"name": "Consent", "components": [{"type": "GDPR", "pan": {"ref": "pan"}}],
         "children": [{"name": "Panel", "id": "pan"}]}])";
    // Looked up afresh on each call, because the tests reload the scene and a kept pointer would
    // outlive its object.
    engine::GameObject* panel() { return Find("Consent/Panel"); }
    GDPR* gdpr() { return Find("Consent")->GetComponent<GDPR>(); }
    // What every network has been told, the same for all five or "mixed".
    std::string Told() {
        // Network 1 is the yardstick for networks 2 to 5, so one network that missed a change
        // turns the result into "mixed" and fails any comparison with a consent name.
        const engine::AdConsent first = ads().simulated(1)->consent();
        for (int n = 2; n <= 5; ++n)
            if (ads().simulated(n)->consent() != first) return "mixed";
        return engine::AdConsentName(first);
    }
    // The key is held for one frame and released in the next, so a later press starts from a key
    // that is up. The second frame also leaves time for the panel to hide after the answer.
    void Press(engine::KeyCode k) {
        world->GetSubsystem<engine::Input>()->QueueKey(k, true);
        Step();
        world->GetSubsystem<engine::Input>()->QueueKey(k, false);
        Step();
    }
};

TEST_F(Consent, TheFirstRunShowsThePanelUntilAcceptedAndHidesItTheFrameAfter) {
    ASSERT_TRUE(LoadScene("Start", kScene));
    // Three seconds without an answer show that the panel does not time out.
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
    // Stored before the load, since the answer must already be there when the component wakes.
    prefs().SetInt(PrefKeys::kConsent, 1);
    ASSERT_TRUE(LoadScene("Start", kScene));
    // Loaded and woken, nothing drawn yet: already hidden.
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(ads().consent(), engine::AdConsent::Personalised);
    ASSERT_TRUE(world->LoadSceneNow("Start"));  // every scene load alike
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(Consent, OnlyTheAcceptedValueCountsAndTheSettingsCanShowThePanelAgain) {
    // 0 stands for no answer, and 2, -1 and 500 show that the test is for exactly 1, not for any
    // non-zero or positive value.
    for (int value : {0, 2, -1, 500}) {
        prefs().SetInt(PrefKeys::kConsent, value);
        ASSERT_TRUE(LoadScene("Start", kScene));
        Step(2);
        EXPECT_TRUE(panel()->activeSelf()) << value;
    }
    // The last pass left 500 stored and the panel up. Writing 1 directly, without OnClick, must
    // hide it in one frame, so the stored value counts after loading too.
    prefs().SetInt(PrefKeys::kConsent, 1);
    Step();
    ASSERT_FALSE(panel()->activeSelf());
    gdpr()->ShowAgain();
    // The stored value is still 1 here, so being asked to show again has to outweigh the accepted
    // answer for all 30 frames.
    Step(30);
    EXPECT_TRUE(panel()->activeSelf());  // stays while the player reads it
    gdpr()->OnClick();
    Step();
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(pref(PrefKeys::kConsent), 1);
}

TEST_F(Consent, ARefusalKeepsAdsFreeOfPersonalDataHidesThePanelAndSettingsChangeItForEveryNetworkAtOnce) {
    ASSERT_TRUE(LoadScene("Start", kScene));
    Step(2);
    const std::string before = Told();
    EXPECT_EQ(before, engine::AdConsentName(engine::AdConsent::NonPersonalised));  // before an answer
    gdpr()->Refuse();
    Step();
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(pref(AdKeys::kConsentRefused), 1);
    // A refusal has a key of its own; this one only has to differ from 1.
    EXPECT_NE(pref(PrefKeys::kConsent), 1);
    EXPECT_EQ(Told(), before);
    EXPECT_EQ(GDPR::StoredAnswer(*world), GDPR::Answer::Refused);
    // A later run: the answer stands, the panel never shows.
    ASSERT_TRUE(world->LoadSceneNow("Start"));
    EXPECT_FALSE(panel()->activeSelf());
    // The settings' privacy entry: the answer changes, every network hears it in the same call.
    gdpr()->ShowAgain();
    Step(5);
    EXPECT_TRUE(panel()->activeSelf());
    gdpr()->OnClick();
    // No Step comes between the click and this check, so a change passed on a frame later would
    // fail.
    EXPECT_EQ(Told(), engine::AdConsentName(engine::AdConsent::Personalised));
    EXPECT_EQ(pref(PrefKeys::kConsent), 1);
    EXPECT_EQ(pref(AdKeys::kConsentRefused), 0);
    Step();
    EXPECT_FALSE(panel()->activeSelf());
    gdpr()->ShowAgain();
    Step();
    gdpr()->Refuse();  // and back: the yes is withdrawn
    EXPECT_EQ(Told(), engine::AdConsentName(engine::AdConsent::NonPersonalised));
    // Withdrawing must clear the earlier 1, or both keys would be set and the stored answer would
    // be ambiguous.
    EXPECT_EQ(pref(PrefKeys::kConsent), 0);
    EXPECT_EQ(GDPR::StoredAnswer(*world), GDPR::Answer::Refused);
    // Networks made afterwards (new settings) are told too.
    ads().Configure(engine::AdSettings::Load());
    EXPECT_EQ(Told(), engine::AdConsentName(engine::AdConsent::NonPersonalised));
}

// The shipped panel: ACCEPT and NO, THANKS of one size, colour and type, side by side; the keys
// and a controller answer it (Escape and B refuse, Return, Space and A accept).
TEST_F(Consent, TheShippedPanelOffersBothAnswersAlikeAndTheKeysGiveThem) {
    // The template has to be in place before the load, because the scene names it instead of
    // listing the panel's objects.
    WriteAsset("templates/ConsentPanel.json", ReadSourceAsset("templates/ConsentPanel.json"));
    const char* scene = R"([{"name": "ConsentPanel", "template": "ConsentPanel"}])";
    ASSERT_TRUE(LoadScene("Start", scene));
    Step(2);
    engine::GameObject* accept = Find("ConsentPanel/Panel/Card/Accept");
    engine::GameObject* refuse = Find("ConsentPanel/Panel/Card/Refuse");
    ASSERT_TRUE(accept && refuse);
    auto rt = [](engine::GameObject* o) { return static_cast<engine::RectTransform&>(o->transform()).sizeDelta(); };
    EXPECT_EQ(rt(accept), rt(refuse));
    EXPECT_EQ(accept->GetComponent<engine::Image>()->color, refuse->GetComponent<engine::Image>()->color);
    auto label = [&](const char* path) { return Find(path)->GetComponent<engine::Text>(); };
    EXPECT_EQ(label("ConsentPanel/Panel/Card/Accept/Label")->fontSize, label("ConsentPanel/Panel/Card/Refuse/Label")->fontSize);
    EXPECT_EQ(label("ConsentPanel/Panel/Card/Refuse/Label")->text, "NO, THANKS");

    struct Case {
        engine::KeyCode key;
        GDPR::Answer answer;
    } cases[] = {{engine::KeyCode::Escape, GDPR::Answer::Refused},   {engine::KeyCode::Return, GDPR::Answer::Accepted},
                 {engine::KeyCode::JoystickB, GDPR::Answer::Refused}, {engine::KeyCode::Space, GDPR::Answer::Accepted},
                 {engine::KeyCode::JoystickA, GDPR::Answer::Accepted}};
    for (const Case& c : cases) {
        // Both keys are cleared for each case. After Escape, for example, the refused key holds 1,
        // and the next load would hide the panel before Return could answer it.
        prefs().SetInt(PrefKeys::kConsent, 0);
        prefs().SetInt(AdKeys::kConsentRefused, 0);
        ASSERT_TRUE(LoadScene("Start", scene));
        Step(2);
        ASSERT_TRUE(Find("ConsentPanel/Panel")->activeSelf());
        Press(c.key);
        EXPECT_EQ(GDPR::StoredAnswer(*world), c.answer) << engine::KeyName(c.key);
        EXPECT_FALSE(Find("ConsentPanel/Panel")->activeSelf()) << engine::KeyName(c.key);
    }
}

}  // namespace
}  // namespace game::testing
