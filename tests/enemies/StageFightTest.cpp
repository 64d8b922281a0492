#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "../frame/GameFixture.h"
#include "../support/HeadlessScript.h"

using namespace engine;
using enginetest::Json;

namespace {

// The Stage played headless with the keyboard: the player goes down the street past the steps
// to the first group of enemies.
struct StageFight : enginetest::ScriptedRunTest {
    StageFight() : ScriptedRunTest("stage-fight") {}

    static constexpr const char* kGroup[] = {"Enemies/Brawler", "Enemies/Kicker", "Enemies/Bruiser"};
    static constexpr const char* kLater[] = {"Enemies/Counter", "Enemies/Boss"};

    // Play, then run down the street along the front rail, past the steps and the crates, up to
    // the group behind the dumpster.
    static std::string WalkToTheGroup() {
        return R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"}
{"at": 2.0, "cmd": "key", "key": "DownArrow", "state": "down"}
{"at": 3.2, "cmd": "key", "key": "DownArrow", "state": "up"}
{"at": 3.2, "cmd": "key", "key": "RightArrow", "state": "down"}
{"at": 3.3, "cmd": "key", "key": "LeftShift", "state": "down"}
{"at": 8.2, "cmd": "key", "key": "LeftShift", "state": "up"}
{"at": 8.2, "cmd": "key", "key": "RightArrow", "state": "up"}
)";
    }
    static std::string DumpAt(float at) {
        return R"({"cmd": "dump", "prefs": ["Best", "Best2"], "objects": ["Player", "Enemies/Brawler", "Enemies/Kicker", "Enemies/Bruiser", "Enemies/Counter", "Enemies/Boss"], "components": ["EnemyAI", "HealthSystem", "EnemyNameplates", "UnitState"], "at": )" +
               std::to_string(at) + "}\n";
    }
};

const Json& AI(const Json& dump, const std::string& path) {
    static const Json none = Json::object();
    const Json* f = enginetest::FieldsIn(dump, path, "EnemyAI");
    return f ? *f : none;
}
// A number of a dump; a preference key never written is absent and reads 0, as the store does.
int Int(const Json& j) { return j.is_number() ? static_cast<int>(j.get<double>()) : 0; }
int Engaged(const Json& dump) {
    int n = 0;
    for (const Json& c : dump["components"])
        if (c["type"] == "EnemyAI" && !c["fields"]["isDead"].get<bool>() && c["fields"]["enemyTactic"] == "ENGAGE") ++n;
    return n;
}

}  // namespace

TEST_F(StageFight, TheGroupSpotsThePlayerClosesInAndTakesTurnsWhileTheRestWait) {
    std::string s = WalkToTheGroup();
    for (float at = 8.5f; at < 14.01f; at += 0.5f) s += DumpAt(at);
    s += R"({"at": 14.1, "cmd": "quit"})" "\n";
    std::vector<Json> d = run.Run("Stage", s);
    ASSERT_EQ(d.size(), 12u);

    bool attacked = false, platesForTheGroup = false;
    for (const Json& dump : d) {
        SCOPED_TRACE(dump["time"].dump());
        // The manager keeps the attackers within the limit of a scene without a wave system.
        EXPECT_LE(Engaged(dump), 3);
        for (const char* later : kLater) {
            EXPECT_FALSE(AI(dump, later)["targetSpotted"].get<bool>());
            EXPECT_EQ(AI(dump, later)["enemyTactic"], "KEEPMEDIUMDISTANCE");
        }
        for (const char* e : kGroup) attacked = attacked || AI(dump, e)["lastAttackTime"].get<float>() > 0;
        if (const Json* plates = enginetest::FieldsIn(dump, "UI/HUD/Nameplates", "EnemyNameplates"))
            platesForTheGroup = platesForTheGroup || (*plates)["shown"] == 3;
    }
    EXPECT_TRUE(attacked);
    EXPECT_TRUE(platesForTheGroup);

    // Closed in on the player (the attackers share its line, one behind the other), each on a
    // spot of its own, the first within reach - within the last seconds: a heavy blow may knock
    // the standing player away for a moment, and they close in again.
    const Json& last = d.back();
    bool closed = false, inReach = false;
    for (size_t k = d.size() - 4; k < d.size(); ++k) {
        const Vector3 player = enginetest::PositionIn(d[k], "Player");
        std::vector<Vector3> group;
        bool near = true;
        for (const char* e : kGroup) {
            group.push_back(enginetest::PositionIn(d[k], e));
            EXPECT_TRUE(AI(d[k], e)["targetSpotted"].get<bool>()) << e;
            near = near && std::fabs(group.back().x - player.x) < 6.0f;
        }
        closed = closed || near;
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j) EXPECT_GT(Vector3::Distance(group[i], group[j]), 0.5f);
        for (const char* e : kGroup) inReach = inReach || AI(d[k], e)["range"] == "ATTACKRANGE";
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(inReach);
    EXPECT_TRUE(enginetest::Shows(last, AI(last, "Enemies/Kicker")["enemyName"].get<std::string>()));
}

TEST_F(StageFight, ThePlayerBeatsTheGroupWithCombosAndEachKnockoutPaysItsPoints) {
    if (!TypeRegistry::Find("PlayerCombat")) GTEST_SKIP() << "the player cannot attack in this build";
    // Punch combos and kick combos in turn, each three presses inside the combo windows; a dump
    // every second. Script lines run in file order, so they are written sorted by time.
    std::vector<std::pair<float, std::string>> lines;
    auto press = [&](float at, const char* key) {
        lines.emplace_back(at, R"({"at": )" + std::to_string(at) + R"(, "cmd": "key", "key": ")" + key +
                                   R"(", "state": "press"})" "\n");
    };
    for (float t = 8.0f; t < 58.0f; t += 2.9f) {
        for (int k = 0; k < 3; ++k) press(t + 0.3f * static_cast<float>(k), "J");
        for (int k = 0; k < 3; ++k) press(t + 1.3f + 0.4f * static_cast<float>(k), "K");
    }
    for (int at = 8; at <= 58; ++at) lines.emplace_back(static_cast<float>(at), DumpAt(static_cast<float>(at)));
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string s = WalkToTheGroup();
    for (const auto& [at, text] : lines) s += text;
    s += R"({"at": 58.5, "cmd": "quit"})" "\n";
    std::vector<Json> d = run.Run("Stage", s);
    ASSERT_EQ(d.size(), 51u);

    std::map<std::string, int> points;
    for (const char* e : kGroup) points[e] = Int(AI(d.front(), e)["point"]);
    std::set<std::string> states;
    int lastBest = 0;
    for (const Json& dump : d) {
        SCOPED_TRACE(dump["time"].dump());
        EXPECT_LE(Engaged(dump), 3);
        // "Best" is exactly what the knocked-out enemies were worth, and "Best2" follows it.
        int owed = 0;
        for (const char* e : kGroup) {
            const Json* ai = enginetest::FieldsIn(dump, e, "EnemyAI");
            if (!ai || (*ai)["isDead"].get<bool>()) owed += points[e];
        }
        const int best = Int(dump["prefs"]["Best"]);
        EXPECT_EQ(best, owed);
        EXPECT_EQ(Int(dump["prefs"]["Best2"]), best);
        EXPECT_GE(best, lastBest);
        lastBest = best;
        if (const Json* unit = enginetest::FieldsIn(dump, "Player", "UnitState"))
            states.insert((*unit)["currentState"].get<std::string>());
    }
    // All three are beaten, by punches and kicks, and they hit back.
    EXPECT_EQ(lastBest, points["Enemies/Brawler"] + points["Enemies/Kicker"] + points["Enemies/Bruiser"]);
    EXPECT_TRUE(states.count("PUNCH") && states.count("KICK"));
    const Json* player = enginetest::FieldsIn(d.back(), "Player", "HealthSystem");
    ASSERT_TRUE(player);
    EXPECT_LT(Int((*player)["CurrentHp"]), 20);
    EXPECT_GT(Int((*player)["CurrentHp"]), 0);
    // The first of those who waited further down the street took a fallen attacker's place.
    EXPECT_EQ(AI(d.back(), "Enemies/Counter")["enemyTactic"], "ENGAGE");
}
