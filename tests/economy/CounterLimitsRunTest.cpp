// A save whose counters sit at the ends of the 32-bit range (by very long play, or edited by
// hand) played through the first level: every writer of a counter holds it at the end instead of
// wrapping round, so a rich balance never turns negative nor a high level number into a low one.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "../support/HeadlessScript.h"

using enginetest::Json;

namespace {

struct CounterLimits : enginetest::ScriptedRunTest {
    CounterLimits() : ScriptedRunTest("counter-limits") {}
    std::string script;

    void Line(double at, const std::string& rest) { script += R"({"at": )" + std::to_string(at) + ", " + rest + "}\n"; }
    void Set(double at, const char* key, long long value) {
        Line(at, R"("cmd": "set_pref", "key": ")" + std::string(key) + R"(", "value": )" + std::to_string(value));
    }
    void Kill(double at, const char* path) {
        Line(at, R"("cmd": "call", "object": ")" + std::string(path) + R"(", "op": "SubstractHealth", "arg": 1000)");
    }
    void Dump(double at) { Line(at, R"("cmd": "dump", "objects": false, "prefs": ["Best", "Best2", "cash", "Num"])"); }
};

int Pref(const Json& d, const char* key) { return d["prefs"][key].get<int>(); }

}  // namespace

TEST_F(CounterLimits, EnemyPayWinRewardLevelCountAndDeathPenaltyStopAtTheEnds) {
    Set(0, "Num", 1);
    Set(0, "cash", INT_MAX);
    Set(0, "Best", INT_MAX);
    Set(0, "Best2", INT_MAX - 5);
    Line(1.0, R"("cmd": "tap", "object": "UI/FarstScren/Play")");
    // The first level's three waves, beaten one after the other; each enemy pays its points.
    Kill(1.5, "Enemies/Brawler 1");
    Kill(1.6, "Enemies/Kicker 1");
    Dump(2.0);  // 0
    Line(2.5, R"("cmd": "call", "object": "Waves", "op": "StartNewWave")");
    Kill(3.0, "Enemies/Kicker 4");
    Kill(3.1, "Enemies/Brawler 5");
    Line(3.5, R"("cmd": "call", "object": "Waves", "op": "StartNewWave")");
    Kill(5.6, "Enemies/Boss");  // once its entrance (1.8 s, untouchable) is over
    Set(12.5, "Num", INT_MAX);
    Dump(12.6);  // 1 the win screen
    Line(12.7, R"("cmd": "tap", "object": "UI/Win/Panel/Next")");
    Dump(14.6);  // 2 the next level of the list loaded, on its first screen
    // A balance at the bottom, and the player's death penalty.
    Set(14.6, "Best", INT_MIN);
    Set(14.6, "Best2", INT_MIN + 5);
    Line(15.1, R"("cmd": "tap", "object": "UI/FarstScren/Play")");
    Kill(15.6, "Player");
    Dump(17.6);  // 3
    Line(17.7, R"("cmd": "quit")");

    std::vector<Json> d = run.Run("LEVEL 1", script);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(Pref(d[0], "Best"), INT_MAX);
    EXPECT_EQ(Pref(d[0], "Best2"), INT_MAX);  // 5 short of the top, paid 25
    EXPECT_TRUE(enginetest::Shows(d[1], "YOU WIN!"));
    EXPECT_FALSE(enginetest::Shows(d[2], "YOU WIN!"));
    // The level counter follows the list (level 2 is the night market), whatever it held.
    EXPECT_TRUE(enginetest::Shows(d[2], "Level 2"));
    EXPECT_EQ(Pref(d[2], "Num"), 2);
    EXPECT_EQ(d[2]["scene"], "Night Market");
    EXPECT_EQ(Pref(d[2], "cash"), INT_MAX);
    EXPECT_EQ(Pref(d[2], "Best"), INT_MAX);  // the clear bonus stops at the top too
    EXPECT_EQ(Pref(d[3], "Best"), INT_MIN);
    EXPECT_EQ(Pref(d[3], "Best2"), INT_MIN);  // 5 above the bottom, fined 20
    EXPECT_EQ(d[3]["scene"], "Night Market");
}
