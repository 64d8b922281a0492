// The shipped red-light field played in-process as a player would, with the keyboard: PLAY, the
// stick held on green and let go on red. What the round looks like: the controls on screen, the
// rivals in the picture, the end screens and what stands still behind them.
#include <gtest/gtest.h>

#include <string>

#include "../frame/GameFixture.h"
#include "game/menus/FarstScren.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/fight/player/PlayerCombat.h"
#include "game/redlight/DollShot.h"
#include "game/redlight/RedLightHud.h"
#include "game/redlight/PlayerMove.h"
#include "game/redlight/Timer.h"

using namespace engine;
using namespace game;

namespace {

struct RedLightRound : game::testing::ShippedGameFixture {
    bool held = false;

    void Load() {
        ASSERT_TRUE(world->LoadSceneNow("RedLightField"));
        StepSeconds(1.0f);
    }
    void Play() {
        world->FindObjectOfType<FarstScren>()->DisableAllScreens();
        Step();
    }
    void Hold(bool down) {
        if (held == down) return;
        held = down;
        world->GetSubsystem<Input>()->QueueKey(KeyCode::UpArrow, down);
    }
    // The fair player's frame: run while the light says go, stand the moment it says stop.
    void FairFrame() {
        Hold(world->prefs().GetInt("redgreen3") == 1);
        Step();
    }
    PlayerCombat& Player() { return *world->FindObjectOfType<PlayerCombat>(); }
    Timer& Clock() { return *world->FindObjectOfType<Timer>(); }
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Visible texts under `path`.
    bool Shows(const std::string& path, const std::string& words) {
        GameObject* root = Find(path);
        if (!root || !root->activeInHierarchy()) return false;
        for (Text* t : root->GetComponentsInChildren<Text>())
            if (t->text == words) return true;
        return false;
    }
    // Contestants whose chest projects inside the picture.
    int InView() {
        Camera* cam = Camera::main(*world);
        int n = 0;
        for (Contestant* c : world->FindObjectsOfType<Contestant>()) {
            const Vector3 s = cam->WorldToScreenPoint(c->transform().position() + Vector3{0, 1.0f, 0});
            if (s.z > 0 && s.x >= 0 && s.x <= world->screen.width && s.y >= 0 && s.y <= world->screen.height) ++n;
        }
        return n;
    }
};

const char* const kFightingPieces[] = {"UI/TouchScreenControls/Punch", "UI/TouchScreenControls/Kick",
                                       "UI/TouchScreenControls/Jump",  "UI/TouchScreenControls/Run",
                                       "UI/TouchScreenControls/Defend", "UI/HUD/PlayerBar",
                                       "UI/HUD/EnemyBar",               "UI/HUD/Combo"};

}  // namespace

// Behind the first screen the clock waits out of sight; with PLAY the HUD is the stick, the
// clock and the count of rivals, and none of the fight's buttons or bars.
TEST_F(RedLightRound, TheHudIsTheStickTheClockAndTheRivals) {
    Load();
    EXPECT_TRUE(Active("UI/FarstScren"));
    EXPECT_FALSE(Active("Clock Display")) << "nothing of the round behind the first screen";
    EXPECT_EQ(Clock().StartTime, Timer::kBudget);
    Play();
    EXPECT_LT(Clock().StartTime, Timer::kBudget) << "PLAY's frame is the clock's first";
    StepSeconds(0.5f);
    EXPECT_TRUE(Active("UI/HUD"));
    EXPECT_TRUE(Active("UI/TouchScreenControls/Joystick"));
    for (const char* piece : kFightingPieces) EXPECT_FALSE(Active(piece)) << piece;
    EXPECT_TRUE(Active("Clock Display/Time"));
    EXPECT_TRUE(Shows("Clock Display", "01:59"));
    // Drawn over every screen and panel of the level UI (the pause panel, the end screens).
    EXPECT_GT(Find("Clock Display")->GetComponent<Canvas>()->sortOrder, Find("UI")->GetComponent<Canvas>()->sortOrder);
    EXPECT_GT(Find("Clock Display")->GetComponent<Canvas>()->sortOrder, Find("Round Screens")->GetComponent<Canvas>()->sortOrder);
    EXPECT_TRUE(Shows("Clock Display", "5"));
}

// A fair round to the line: the rivals stay in the picture (at least two of them in at least
// 80 % of the frames), the first two are shot at their reds (with a tracer), and the finish ends
// the round on the win screen with everything standing still behind it.
TEST_F(RedLightRound, AFairRoundKeepsTheRivalsInViewAndEndsOnTheWinScreen) {
    Load();
    Play();
    int frames = 0, framed = 0;
    while (!PlayerCombat::fin && frames < 60 * 90) {
        FairFrame();
        ++frames;
        if (InView() >= 2) ++framed;
    }
    ASSERT_TRUE(PlayerCombat::fin) << "the fair player never reached the line";
    RecordProperty("framed", std::to_string(framed) + " of " + std::to_string(frames));
    EXPECT_GE(framed, frames * 8 / 10) << framed << " of " << frames << " frames with two rivals in view";
    EXPECT_GE(world->FindObjectOfType<DollShot>()->shots(), 2);
    // The counter's badges: the shot rivals' dark, the others in their colours.
    for (Contestant* c : world->FindObjectsOfType<Contestant>()) {
        const Color badge = Find("Clock Display/Rivals/Badges/Rival " + std::to_string(c->number()))->GetComponent<Image>()->color;
        EXPECT_EQ(badge == world->FindObjectOfType<RedLightHud>()->shotTint, c->eliminated()) << c->number();
    }
    EXPECT_FALSE(Player().dead());
    Hold(false);
    const float left = Clock().StartTime;
    StepSeconds(3.0f);
    EXPECT_TRUE(Shows("Round Screens/Survived", "SURVIVED!"));
    EXPECT_TRUE(Shows("Round Screens/Survived", "TIME LEFT " + Timer::Format(left)));
    EXPECT_TRUE(Shows("Round Screens/Survived", "+5738 TROPHIES   +600 COINS"));
    EXPECT_TRUE(Shows("Round Screens/Survived", "NEXT LEVEL"));
    EXPECT_FALSE(Active("UI/Win")) << "the fighting level's win screen stays away";
    int made = 0;
    for (Contestant* c : world->FindObjectsOfType<Contestant>()) made += c->finished() && !c->eliminated();
    EXPECT_TRUE(Shows("Round Screens/Survived", "RIVALS WHO MADE IT " + std::to_string(made) + " OF 5"));

    // Nothing cycles behind the end screen: the clock, the lamps, the doll and the marker stand.
    const bool redLamp = Active("Lamps/Red Lamp Post/Red Lamp");
    const Quaternion doll = Find("Doll")->transform().rotation();
    const Quaternion marker = Find("Signal")->transform().rotation();
    for (int i = 0; i < 60 * 40; ++i) {
        Step();
        ASSERT_EQ(Clock().StartTime, left);
        ASSERT_EQ(Active("Lamps/Red Lamp Post/Red Lamp"), redLamp);
        ASSERT_EQ(Active("Lamps/Green Lamp Post/Green Lamp"), !redLamp);
    }
    EXPECT_EQ(Find("Doll")->transform().rotation(), doll);
    EXPECT_EQ(Find("Signal")->transform().rotation(), marker);
    EXPECT_TRUE(Shows("Round Screens/Survived", "SURVIVED!"));
}

// Running on through a red: shot after the grace, the red flash, the camera closing in, and the
// elimination screen that says why, whose button starts the round again.
TEST_F(RedLightRound, MovingOnRedEndsOnTheEliminationScreen) {
    Load();
    Play();
    Hold(true);
    StepSeconds(5.0f + 2.3f);  // the opening, then the first red past its grace
    ASSERT_TRUE(Player().dead());
    EXPECT_TRUE(Active("Shot Flash/Red"));
    Hold(false);
    const float left = Clock().StartTime;
    StepSeconds(3.0f);
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "ELIMINATED"));
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "you moved on red"));
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "TIME LEFT " + Timer::Format(left)));
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "TRY AGAIN"));
    EXPECT_FALSE(Active("UI/GameOver")) << "the fighting level's restart screen stays away";
    EXPECT_FALSE(Active("Shot Flash/Red"));
    const bool redLamp = Active("Lamps/Red Lamp Post/Red Lamp");
    for (int i = 0; i < 60 * 30; ++i) {
        Step();
        ASSERT_EQ(Clock().StartTime, left);
        ASSERT_EQ(Active("Lamps/Red Lamp Post/Red Lamp"), redLamp);
    }
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "ELIMINATED"));
}

// Standing still all round: the clock runs out, the final red shoots the player, and the
// elimination screen says it was the time.
TEST_F(RedLightRound, StandingStillToTheTimeOutEndsOnTheTimeReason) {
    Load();
    Play();
    StepSeconds(121.0f);
    ASSERT_TRUE(Player().dead());
    StepSeconds(3.0f);
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "ELIMINATED"));
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "the time ran out"));
    EXPECT_TRUE(Shows("Round Screens/Eliminated", "TIME LEFT 00:00"));
    EXPECT_TRUE(Shows("Clock Display", "00:00"));
}
