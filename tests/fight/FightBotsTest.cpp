// Whole levels played by the two bots of FightBots.h: mashing one button must lose where watching
// wins. FB_BOT_FIGURES=1 prints the figures at every difficulty as well (slow; not run in CI).
// A run that is neither won nor lost in five minutes of play counts as not won: the masher
// that stands pressing into a fence while its enemies wait it out has not cleared the level.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../frame/FightBots.h"

namespace {

using game::DIFFICULTY;
using game::testing::LevelResult;
using game::testing::Masher;
using game::testing::PlayLevel;
using game::testing::Watcher;

struct FightBots : game::testing::ShippedGameFixture {
    template <class Bot>
    LevelResult Play(int level, DIFFICULTY d, uint32_t seed) {
        TearDown();
        SetUp();
        Bot bot;
        return PlayLevel(*this, bot, level, d, seed);
    }
};

constexpr uint32_t kSeeds[] = {11, 23, 37, 41, 59};
// The fighting levels among the map's first five (the third is the red-light field).
constexpr int kFightLevels[] = {1, 2, 4, 5};

// Balance figures need every seed of every level: minutes in the normal build, hours under the
// sanitizers, where the same fighting code is walked by the level-1 run of the enemies' tests.
#ifdef FB_SANITIZED
#define FB_BALANCE_ONLY_IN_THE_NORMAL_BUILD() GTEST_SKIP() << "balance figures run in the normal build"
#else
#define FB_BALANCE_ONLY_IN_THE_NORMAL_BUILD() (void)0
#endif

TEST_F(FightBots, AMasherLosesTheThirdLevelAndTheLeaderHurtsItOnTheFirst) {
    FB_BALANCE_ONLY_IN_THE_NORMAL_BUILD();
    int lost = 0, hurt = 0;
    for (uint32_t seed : kSeeds) {
        const LevelResult third = Play<Masher>(kFightLevels[2], DIFFICULTY::NORMAL, seed);  // the third fight
        lost += !third.won;
        const LevelResult first = Play<Masher>(1, DIFFICULTY::NORMAL, seed);
        hurt += first.leaderDamage >= 4;
        std::printf("masher seed %u: level 3 %s (%d HP, %.0f s); level 1 %s, the leader took %d HP\n", seed,
                    third.won ? "won" : third.died ? "lost" : "unfinished", third.hpLeft, third.seconds,
                    first.won ? "won" : first.died ? "lost" : "unfinished", first.leaderDamage);
    }
    EXPECT_GE(lost, 4);
    EXPECT_GE(hurt, 4);
}

TEST_F(FightBots, AWatcherWinsTheFirstFiveLevelsWithMoreHealthLeftThanTheMasher) {
    FB_BALANCE_ONLY_IN_THE_NORMAL_BUILD();
    int watcherHp = 0, masherHp = 0;
    for (int level : kFightLevels) {
        int wins = 0;
        for (uint32_t seed : kSeeds) {
            const LevelResult r = Play<Watcher>(level, DIFFICULTY::NORMAL, seed);
            wins += r.won;
            watcherHp += r.won ? r.hpLeft : 0;
            std::printf("watcher level %d seed %u: %s, %d HP, %.0f s\n", level, seed,
                        r.won ? "won" : r.died ? "lost" : "unfinished", r.hpLeft, r.seconds);
            if (level <= 2) {
                const LevelResult m = Play<Masher>(level, DIFFICULTY::NORMAL, seed);
                masherHp += m.won ? m.hpLeft : 0;
            }
        }
        // Watching wins four of five runs of each fighting level of the first five.
        EXPECT_GE(wins, 4) << "level " << level;
    }
    EXPECT_GT(watcherHp, masherHp);
}

TEST_F(FightBots, FiguresAtEveryDifficulty) {
    if (!std::getenv("FB_BOT_FIGURES")) GTEST_SKIP() << "set FB_BOT_FIGURES=1 for the table";
    const char* names[] = {"Easy", "Normal", "Hard"};
    for (int d = 0; d < 3; ++d)
        for (int bot = 0; bot < 2; ++bot)
            for (int level : kFightLevels) {
                int wins = 0, hp = 0;
                float seconds = 0;
                for (uint32_t seed : kSeeds) {
                    const LevelResult r = bot == 0 ? Play<Masher>(level, static_cast<DIFFICULTY>(d), seed)
                                                   : Play<Watcher>(level, static_cast<DIFFICULTY>(d), seed);
                    wins += r.won;
                    hp += r.won ? r.hpLeft : 0;
                    seconds += r.seconds;
                }
                std::printf("FIGURE %s %s level %d: %d/5 won, %.1f HP left per win, %.0f s per run\n", names[d],
                            bot == 0 ? "masher" : "watcher", level, wins, wins ? static_cast<float>(hp) / wins : 0.0f,
                            seconds / 5);
            }
}

}  // namespace
