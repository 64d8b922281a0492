/*
 * Checks how coin amounts are written, earned and shown. The formatting and digit tests call
 * static functions directly, while the others load small scenes from inline JSON and drive the
 * reward, label and burst components through the fixture's clock. The saved values and the labels
 * are tied together: a reward changes the stored balance and the earned text, and a "cash" value
 * other than 0 decides what the labels show on later frames. Tests that need a stored value set it
 * before the scene is built.
 */
#include <gtest/gtest.h>

#include <climits>

#include "EconomyFixture.h"
#include "game/shop/AddCoins.h"
#include "game/shop/CoinBursts.h"
#include "game/base/CoinFormat.h"
#include "game/shop/CoinsMAnager2.h"
#include "game/shop/CoinsManager.h"
#include "platform/ui/Text.h"

using namespace game;
using game::testing::EconomyFixture;

namespace {

// One amount with its text without and with the plus sign. Lower digits are cut off, not rounded:
// 1099 gives 1K.0 and 5738 gives 5K.7.
struct FormatCase {
    int value;
    const char* plain;
    const char* plus;
};

class CompactFormat : public ::testing::TestWithParam<FormatCase> {};

// Below 1000 the plain number; from 1000 the thousands and the hundreds digit.
INSTANTIATE_TEST_SUITE_P(Borders, CompactFormat,
                         ::testing::Values(FormatCase{0, "0", "+0"}, FormatCase{999, "999", "+999"},
                                           FormatCase{1000, "1K.0", "+1K.0"}, FormatCase{1007, "1K.0", "+1K.0"},
                                           FormatCase{1050, "1K.0", "+1K.0"}, FormatCase{1099, "1K.0", "+1K.0"},
                                           FormatCase{1100, "1K.1", "+1K.1"}, FormatCase{5738, "5K.7", "+5K.7"},
                                           FormatCase{12345, "12K.3", "+12K.3"},
                                           FormatCase{250000, "250K.0", "+250K.0"},
                                           FormatCase{INT_MAX, "2147483K.6", "+2147483K.6"}),
                         [](const auto& info) { return "v" + std::to_string(info.param.value); });

TEST_P(CompactFormat, ShowsTheHundredsDigit) {
    EXPECT_EQ(CoinFormat::Compact(GetParam().value), GetParam().plain);
    EXPECT_EQ(CoinFormat::Compact(GetParam().value, true), GetParam().plus);
}

// For -20 the first character is the minus sign, not a digit, and the result is 0.
TEST(CoinFirstDigit, ReadsTheFirstCharacterOfTheDecimalText) {
    EXPECT_EQ(CoinsManager::getfirstDigitFormNum(50), 5);
    EXPECT_EQ(CoinsMAnager2::getfirstDigitFormNum2(7), 7);
    EXPECT_EQ(CoinsManager::getfirstDigitFormNum(0), 0);
    EXPECT_EQ(CoinsManager::getfirstDigitFormNum(-20), 0);
}

struct Coins : EconomyFixture {
    engine::Text* total = nullptr;
    engine::Text* earned = nullptr;
    AddCoins* reward = nullptr;
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void Build() {
        ASSERT_TRUE(LoadScene("Coins", R"([
            {"name": "Total", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "START"},
                                             {"type": "CoinsManager"}]},
            {"name": "Earned", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "EARN"},
                                              {"type": "CoinsMAnager2"}]},
            {"name": "Reward", "components": [{"type": "AddCoins"}]}])"));
        // These pointers belong to the scene just loaded; loading a scene again makes new
        // components.
        total = Find("Total")->GetComponent<engine::Text>();
        earned = Find("Earned")->GetComponent<engine::Text>();
        reward = Find("Reward")->GetComponent<AddCoins>();
    }
};

TEST_F(Coins, AFreshInstallKeepsTheSceneTextsAndRewardsCountUp) {
    Build();
    Step();
    reward->Add3();  // refreshes the total label, which keeps its text while "cash" is 0
    EXPECT_EQ(total->text, "START");
    reward->Add();
    // Add3 gave 3 and Add gives 10, so the label reads 13, then 23 after the next Add.
    EXPECT_EQ(earned->text, "+13");
    reward->Add();
    // A frame passes to show that the earned label keeps its reward text while "cash" is 0; with
    // cash set, the frame would replace it.
    Step();
    EXPECT_EQ(earned->text, "+23");
    EXPECT_EQ(Pref("Best"), 23);
    EXPECT_EQ(Pref("Best2"), 23);
}

TEST_F(Coins, ADeathBeforeAnyEarningShowsMinusTwentyWithoutASign) {
    // -30 plus the reward of 10 is -20, and the minus sign takes the place of the plus.
    SetBalance(-30);
    Build();
    reward->Add();
    EXPECT_EQ(earned->text, "-20");
}

TEST_F(Coins, OnceLevelsPayTheEarnedLabelShowsTheLevelCoinsEveryFrame) {
    SetPref("cash", 5738);
    Build();
    Step();
    reward->Add();
    EXPECT_EQ(earned->text, "+10");
    // Add writes its reward at once, but the next frame puts the level coins, 5738, back over it.
    Step();
    EXPECT_EQ(earned->text, "5K.7");
    // Emptied first, so the text checked next can only come from transferCoin.
    total->text = "";
    Find("Total")->GetComponent<CoinsManager>()->transferCoin();
    EXPECT_EQ(total->text, "5K.7");
}

TEST_F(Coins, SkipPlaysTheRunningSceneAgainBehindTheFade) {
    Build();
    Step();
    reward->skiip();
    StepSeconds(1.1f);
    EXPECT_EQ(world->sceneName(), "Coins");
    EXPECT_NE(Find("Reward"), nullptr);
    EXPECT_NE(Find("Reward")->GetComponent<AddCoins>(), reward);  // a new scene, a new component
}

// A second play within the stop time is cut short by the first play's stop.
TEST_F(Coins, EveryBurstIsStoppedByItsOwnTimerAndNothingCancelsAnEarlierOne) {
    // The refs point to objects by their "id", not by their "name".
    ASSERT_TRUE(LoadScene("Burst", R"([
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "id": "icon", "position": [100, 50, 0], "components": [{"type": "RectTransform"}]},
          {"name": "Burst", "id": "burst", "components": [{"type": "RectTransform"}, {"type": "UICoinBurst"}]}]},
        {"name": "Effect", "components": [{"type": "coinseffect", "coineffect": {"ref": "burst"},
                                           "coinImage": {"ref": "icon"}}]}])"));
    auto* burst = Find("Canvas/Burst")->GetComponent<UICoinBurst>();
    auto* effect = Find("Effect")->GetComponent<coinseffect>();
    // One frame is enough for the effect to move the burst onto the icon, and nothing plays until
    // it is asked to.
    Step();
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(Find("Canvas/Burst")->transform().position(), Find("Canvas/Icon")->transform().position());
    effect->PlayEffectCoins();
    StepSeconds(1.0f);
    effect->PlayEffectCoins();
    EXPECT_GT(burst->particleCount(), 0);
    // Now 1.46 s after the first play and 0.46 s after the second; the first play's stop falls
    // within the next 0.04 s and ends both.
    StepSeconds(0.46f);
    EXPECT_TRUE(burst->isPlaying());
    StepSeconds(0.04f);
    EXPECT_FALSE(burst->isPlaying());  // 1.48 s after the first play
    // Stopping only ends the emission, so coins already in the air need this time to finish. The
    // second play's own stop also comes due here and finds nothing playing.
    StepSeconds(2.0f);
    EXPECT_EQ(burst->particleCount(), 0);  // the coins in the air have landed
}

}  // namespace
