#include <gtest/gtest.h>

#include <cmath>

#include "../frame/GameFixture.h"
#include "../support/HeadlessScript.h"

using namespace engine;
using enginetest::Json;

namespace {

// The Arena played headless: the five enemies around a player who only moves about and stands.
struct ArenaFight : enginetest::ScriptedRunTest {
    ArenaFight() : ScriptedRunTest("arena-fight") {}
};

const Json& AI(const Json& dump, const std::string& path) {
    static const Json none = Json::object();
    const Json* f = enginetest::FieldsIn(dump, path, "EnemyAI");
    return f ? *f : none;
}

}  // namespace

TEST_F(ArenaFight, ThreeAttackInTurnWhileTheOthersHoldTheirDistance) {
    std::string s = R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"}
{"at": 6.0, "cmd": "key", "key": "LeftArrow", "state": "down"}
{"at": 7.0, "cmd": "key", "key": "LeftArrow", "state": "up"}
{"at": 10.0, "cmd": "key", "key": "RightArrow", "state": "down"}
{"at": 11.5, "cmd": "key", "key": "RightArrow", "state": "up"}
)";
    for (int i = 8; i <= 28; ++i)
        s += R"({"cmd": "dump", "objects": ["Player", "Enemies/Brawler", "Enemies/Kicker", "Enemies/Bruiser", "Enemies/Counter", "Enemies/Boss"], "components": ["EnemyAI", "HealthSystem"], "at": )" +
             std::to_string(0.5 * i) + "}\n";
    s += R"({"at": 14.1, "cmd": "quit"})" "\n";
    std::vector<Json> d = run.Run("Arena", s);
    ASSERT_EQ(d.size(), 21u);

    const char* attackers[] = {"Enemies/Brawler", "Enemies/Kicker", "Enemies/Bruiser"};
    const char* waiting[] = {"Enemies/Counter", "Enemies/Boss"};
    float attacks[3] = {};
    for (const Json& dump : d) {
        SCOPED_TRACE(dump["time"].dump());
        for (const char* e : attackers) EXPECT_EQ(AI(dump, e)["enemyTactic"], "ENGAGE") << e;
        for (const char* e : waiting) EXPECT_EQ(AI(dump, e)["enemyTactic"], "KEEPMEDIUMDISTANCE") << e;
        for (int i = 0; i < 3; ++i) attacks[i] = std::max(attacks[i], AI(dump, attackers[i])["lastAttackTime"].get<float>());
    }
    // Every attacker has swung at the player.
    for (float t : attacks) EXPECT_GT(t, 0);
    // While the player stands, those waiting hold about the medium distance (3, standing in the
    // band a margin of 1 below it; bodies in the way push them about) and stay out of reach.
    for (size_t i : {size_t(12), size_t(20)}) {  // at 10 s and at 14 s, each after standing for 2.5 s or more
        const Json& dump = d[i];
        const Vector3 player = enginetest::PositionIn(dump, "Player");
        for (const char* e : waiting) {
            const Vector3 p = enginetest::PositionIn(dump, e);
            const float apart = Vector2::Distance({p.x, p.z}, {player.x, player.z});
            EXPECT_GT(apart, 1.5f) << e << " at " << dump["time"];
            EXPECT_LT(apart, 5.0f) << e << " at " << dump["time"];
        }
    }
    // Once the player can be hurt, they hurt it.
    if (TypeRegistry::Find("PlayerCombat")) {
        const Json* health = enginetest::FieldsIn(d.back(), "Player", "HealthSystem");
        ASSERT_TRUE(health);
        EXPECT_LT((*health)["CurrentHp"].get<double>(), 20);
    }
}
