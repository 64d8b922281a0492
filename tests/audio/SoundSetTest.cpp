// The game's own sounds: every one renders, none clips, the names the game asks for exist,
// and each kind has the shape it needs (mono for positioned effects, short attacks for hits,
// loops of whole bars).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

ClipLibrary& sounds() {
    static ClipLibrary lib(std::string(FB_SOURCE_DIR) + "/assets/sounds");
    return lib;
}

TEST(SoundSet, EverySoundRendersWithoutClipping) {
    LogCapture log;
    auto names = sounds().Available();
    ASSERT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        ClipResult r = sounds().Load(name);
        ASSERT_TRUE(r) << r.error;
        EXPECT_GT(r.clip->length(), 0.02f) << name;
        EXPECT_LT(r.clip->length(), 20.0f) << name;
        if (const RenderInfo* info = sounds().renderInfo(name)) {
            EXPECT_FALSE(info->limited) << name << " clips (peak " << info->peak << ")";
            EXPECT_GT(info->peak, 0.05f) << name << " is nearly silent";
        }
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundSet, TheNamesTheGameUsesExist) {
    for (const char* name : {"FootStep", "DefendHit", "Drop", "EnemyGroundPunchHit", "EnemyDeath", "ButtonStart",
                             "ButtonClick", "Coin", "Shot", "Cheer", "RedLight", "GreenLight", "GreenTune",
                             "MenuSound", "JumpVoice", "LandVoice", "punch_1", "punch_2", "punch_3", "punch_heavy",
                             "kick_1", "kick_2", "kick_heavy", "whoosh_1", "whoosh_2", "music_menu", "music_fight",
                             "music_redlight"})
        EXPECT_TRUE(sounds().Load(name)) << name;
}

float peakWithin(const AudioClip& c, float seconds) {
    float p = 0;
    size_t n = std::min(c.frames(), static_cast<size_t>(seconds * c.frequency()));
    for (size_t f = 0; f < n; ++f)
        for (int ch = 0; ch < c.channels(); ++ch) p = std::max(p, std::fabs(c.Sample(f, ch)));
    return p;
}

TEST(SoundSet, EffectsAreMonoAndHitsStrikeAtOnce) {
    for (const char* name : {"punch_1", "punch_2", "punch_3", "punch_heavy", "kick_1", "kick_2", "kick_heavy",
                             "DefendHit", "Drop", "EnemyGroundPunchHit", "Shot", "FootStep"}) {
        ClipPtr c = sounds().Get(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->channels(), 1) << name << ": positioned sounds must be mono to be placed";
        // Within 10 ms the hit is at least half as loud as it ever gets.
        EXPECT_GT(peakWithin(*c, 0.01f), 0.5f * peakWithin(*c, c->length())) << name;
    }
    for (const char* name : {"EnemyDeath", "Coin", "ButtonStart", "ButtonClick", "JumpVoice", "LandVoice", "whoosh_1",
                             "whoosh_2", "Cheer", "RedLight", "GreenLight", "MenuSound"})
        EXPECT_EQ(sounds().Get(name)->channels(), 1) << name;
}

TEST(SoundSet, MusicLoopsAreWholeBarsAndStereo) {
    struct Loop {
        const char* name;
        float bpm;
        int bars;
    } loops[] = {{"music_menu", 100, 4}, {"music_fight", 140, 8}, {"music_redlight", 96, 4}};
    for (const Loop& l : loops) {
        ClipPtr c = sounds().Get(l.name);
        ASSERT_TRUE(c) << l.name;
        EXPECT_EQ(c->channels(), 2) << l.name;
        EXPECT_NEAR(c->length(), l.bars * 4 * 60.0f / l.bpm, 1.0f / c->frequency()) << l.name;
        // The seam: the last and first samples are as close as neighbouring samples usually are.
        float jump = 0, typical = 0;
        for (int ch = 0; ch < 2; ++ch) {
            jump = std::max(jump, std::fabs(c->Sample(0, ch) - c->Sample(c->frames() - 1, ch)));
            for (size_t f = 1; f < c->frames(); ++f) typical = std::max(typical, std::fabs(c->Sample(f, ch) - c->Sample(f - 1, ch)));
        }
        EXPECT_LE(jump, typical) << l.name;
    }
    // The long green tune lasts the 15 s of the last green phase and rings out a little.
    ClipPtr green = sounds().Get("GreenTune");
    EXPECT_GE(green->length(), 15.0f);
    EXPECT_LT(green->length(), 17.0f);
}

}  // namespace
}  // namespace engine
