/*
 * Pins the spelling of the stored keys and the numbers each numbered family accepts. Keys are
 * compared with literal text because a changed spelling would no longer find values saved under
 * the old one. A number outside its range is logged, yet a key is still built from it.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/base/PrefKeys.h"
#include "platform/store/Prefs.h"

using namespace game;

TEST(PrefKeys, NumberedKeysAreSpelledAsTheStoreHoldsThem) {
    EXPECT_EQ(PrefKeys::RedGreenLight(1), "redgreenLight1");
    EXPECT_EQ(PrefKeys::RedGreenLight(12), "redgreenLight12");
    EXPECT_EQ(PrefKeys::DeathOf(5), "Death5");
    EXPECT_EQ(PrefKeys::Alock(1), "Alock1");
    EXPECT_EQ(PrefKeys::Alock(8), "Alock8");
    // Slot 1 has the bare key without a number; slot 3 already carries its own.
    EXPECT_EQ(PrefKeys::Selected(1), "Selected");
    EXPECT_EQ(PrefKeys::Selected(3), "Selected3");
    // The shop's slots are 1 and 3 to 8: no key carries the number 2.
    for (int slot : {0, 2, 9, -1}) EXPECT_FALSE(PrefKeys::IsShopSlot(slot)) << slot;
    for (int slot : {1, 3, 4, 5, 6, 7, 8}) EXPECT_TRUE(PrefKeys::IsShopSlot(slot)) << slot;
}

TEST(PrefKeys, NumbersOutsideTheTableAreLoggedAndTheGameGoesOn) {
    engine::LogCapture log;
    // 2 is refused here because the shop has no such slot.
    EXPECT_EQ(PrefKeys::Alock(2), "Alock2");
    EXPECT_EQ(PrefKeys::Selected(9), "Selected9");
    EXPECT_EQ(PrefKeys::RedGreenLight(13), "redgreenLight13");
    EXPECT_EQ(PrefKeys::DeathOf(0), "Death0");
    EXPECT_TRUE(log.Contains("Alock key: 2 is not a valid number"));
    EXPECT_TRUE(log.Contains("Selected key: 9 is not a valid number"));
    EXPECT_TRUE(log.Contains("redgreenLight key: 13 is not a valid number"));
    EXPECT_TRUE(log.Contains("Death key: 0 is not a valid number"));
}

TEST(PrefKeys, AFreshStoreReadsZeroAndKeepsNegativeBalances) {
    engine::Prefs prefs;
    // Keys that were never written read as zero.
    for (const char* key : {PrefKeys::kNum, PrefKeys::kADS, PrefKeys::kBest, PrefKeys::kRedGreen, PrefKeys::kConsent})
        EXPECT_EQ(prefs.GetInt(key), 0) << key;
    prefs.SetInt(PrefKeys::kBest, -20);
    EXPECT_EQ(prefs.GetInt(PrefKeys::kBest), -20);
    prefs.SetInt(PrefKeys::DeathOf(3), PrefKeys::kSpent);
    // Read back by literal key and value, which ties DeathOf and kSpent to what is stored.
    EXPECT_EQ(prefs.GetInt("Death3"), 500);
}
