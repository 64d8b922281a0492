// What a read returns after which writes, in memory and after the values went through the file.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/store/Prefs.h"

namespace {

using engine::Prefs;
using storetest::ScratchDir;

TEST(PrefsValues, AbsentKeyReadsZeroOrTheGivenDefault) {
    Prefs prefs;
    EXPECT_EQ(prefs.GetInt("Num"), 0);
    EXPECT_EQ(prefs.GetInt("Num", 7), 7);
    EXPECT_FALSE(prefs.HasKey("Num"));
    // Reading does not create the key.
    EXPECT_EQ(prefs.Size(), 0u);
}

TEST(PrefsValues, WriteIsSeenByTheNextRead) {
    Prefs prefs;
    prefs.SetInt("Best", 10);
    EXPECT_EQ(prefs.GetInt("Best"), 10);
    EXPECT_EQ(prefs.GetInt("Best", 99), 10);  // a stored 0 or any value beats the default
    prefs.SetInt("Best", 0);
    EXPECT_EQ(prefs.GetInt("Best", 99), 0);
    EXPECT_TRUE(prefs.HasKey("Best"));
    prefs.SetInt("Best", -20);
    EXPECT_EQ(prefs.GetInt("Best"), -20);
}

// Keys that differ only in case, or in bytes past an embedded NUL, are different keys; and they
// stay different through the database.
const std::vector<std::pair<std::string, int>> kDistinctKeys = {
    {"Best", 1},
    {"best", 2},
    {"BEST", 3},
    {"Best ", 4},
    {"", 5},
    {std::string("a\0b", 3), 6},
    {"a", 7},
    {"Sélection", 8},
    {"redgreenLight12", INT_MAX},
    {"Death5", INT_MIN},
    {"a key much longer than any small-string buffer, to leave no doubt", -1},
};

void expectDistinctKeys(const Prefs& prefs) {
    for (const auto& [key, value] : kDistinctKeys) EXPECT_EQ(prefs.GetInt(key, 12345), value) << key;
}

TEST(PrefsValues, KeysAreExactByteStrings) {
    Prefs prefs;
    for (const auto& [key, value] : kDistinctKeys) prefs.SetInt(key, value);
    EXPECT_EQ(prefs.Size(), kDistinctKeys.size());
    expectDistinctKeys(prefs);
    EXPECT_FALSE(prefs.HasKey("bEST"));
}

TEST(PrefsValues, KeysAndExtremeValuesSurviveReopening) {
    ScratchDir dir;
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.path()).ok());
        for (const auto& [key, value] : kDistinctKeys) prefs.SetInt(key, value);
        ASSERT_TRUE(prefs.Flush().ok());
    }
    Prefs reopened;
    ASSERT_EQ(reopened.Open(dir.path()).status, engine::StoreStatus::Ok);
    EXPECT_EQ(reopened.Size(), kDistinctKeys.size());
    expectDistinctKeys(reopened);
}

}  // namespace
