#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "../support/HeadlessScript.h"

using namespace engine;
using enginetest::Json;

namespace {

// The Stage played headless with the keyboard: the player goes down the street past the steps
// to the first group of enemies.
struct StageFight : ::testing::Test {
    enginetest::HeadlessScript run{"stage-fight"};
    void SetUp() override {
        engine::ResetClassWideState();
        Resources::SetRoot(std::string(FB_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { engine::ResetClassWideState(); }

    static constexpr const char* kGroup[] = {"Enemies/Brawler", "Enemies/Kicker", "Enemies/Bruiser"};
    static constexpr const char* kLater[] = {"Enemies/Counter", "Enemies/Boss"};

    // Play, then round the steps on the street side and walk up to the group.
    static std::string WalkToTheGroup() {
        return R"({"at": 1.5, "cmd": "tap", "object": "UI/FarstScren/Play"}
{"at": 2.0, "cmd": "key", "key": "DownArrow", "state": "down"}
{"at": 3.0, "cmd": "key", "key": "DownArrow", "state": "up"}
{"at": 3.0, "cmd": "key", "key": "RightArrow", "state": "down"}
{"at": 3.1, "cmd": "key", "key": "LeftShift", "state": "down"}
{"at": 5.0, "cmd": "key", "key": "LeftShift", "state": "up"}
{"at": 5.8, "cmd": "key", "key": "RightArrow", "state": "up"}
{"at": 5.8, "cmd": "key", "key": "UpArrow", "state": "down"}
{"at": 6.3, "cmd": "key", "key": "UpArrow", "state": "up"}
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
int Engaged(const Json& dump) {
    int n = 0;
    for (const Json& c : dump["components"])
        if (c["type"] == "EnemyAI" && !c["fields"]["isDead"].get<bool>() && c["fields"]["enemyTactic"] == "ENGAGE") ++n;
    return n;
}

}  // namespace

TEST_F(StageFight, TheGroupSpotsThePlayerClosesInAndTakesTurnsWhileTheRestWait) {
    std::string s = WalkToTheGroup();
    for (float at = 6.5f; at < 12.01f; at += 0.5f) s += DumpAt(at);
    s += R"({"at": 12.1, "cmd": "quit"})" "\n";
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

    // Spread in depth and closed in: the group stands around the player, not on one spot.
    const Json& last = d.back();
    const Vector3 player = enginetest::PositionIn(last, "Player");
    float zMin = 1e9f, zMax = -1e9f;
    for (const char* e : kGroup) {
        const Vector3 p = enginetest::PositionIn(last, e);
        EXPECT_TRUE(AI(last, e)["targetSpotted"].get<bool>()) << e;
        EXPECT_LT(std::fabs(p.x - player.x), 3.5f) << e;
        zMin = std::min(zMin, p.z);
        zMax = std::max(zMax, p.z);
    }
    EXPECT_GT(zMax - zMin, 0.5f);
    EXPECT_TRUE(enginetest::Shows(last, AI(last, "Enemies/Kicker")["enemyName"].get<std::string>()));
}
