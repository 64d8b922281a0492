/*
 * Checks the frame rate label in a one-object scene: it removes itself in its first frame unless
 * the settings ask for it, and otherwise shows the measured rate once per period. Settings are
 * written before the scene loads.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/hud/FPSCounter.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace game;

namespace {

struct FrameRateLabel : game::testing::GameFixture {
    Ref<GameObject> label;
    // counterFields is raw JSON placed after the component's type. The Text starts disabled, so
    // finding it enabled later shows that the counter turned it on.
    void Start(const std::string& counterFields = "") {
        ASSERT_TRUE(LoadScene("Fps", R"([{"name": "Label", "components": [{"type": "Text", "enabled": false},
            {"type": "FPSCounter")" + (counterFields.empty() ? "" : ", " + counterFields) + "}]}]"));
        label = Find("Label");
    }
};

}  // namespace

TEST_F(FrameRateLabel, RemovesItselfInItsFirstFrameUnlessTheSettingsAskForIt) {
    struct Case {
        const char* what;
        bool settings;
        bool show;
    } cases[] = {{"flag off", true, false}, {"no settings", false, false}};
    for (const Case& c : cases) {
        if (c.settings)
            WriteSettings(c.show ? "\"showFPSCounter\": true" : "");
        else
            RemoveSettings();
        Start();
        ASSERT_TRUE(label) << c.what;
        Step();
        EXPECT_FALSE(label) << c.what;
    }
}

TEST_F(FrameRateLabel, ShowsTheMeasuredRateAfterEachPeriod) {
    WriteSettings("\"showFPSCounter\": true");
    Start("\"frequency\": 0.5");
    Text* text = label->GetComponent<Text>();
    Step();
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, "");
    StepSeconds(0.45f);
    EXPECT_EQ(text->text, "");  // nothing before the first period is over
    StepSeconds(0.1f);
    EXPECT_EQ(text->text, "FPS:60");
    EXPECT_EQ(label->GetComponent<FPSCounter>()->FramesPerSec, 60);

    // Half the frame rate is measured in real time, whatever the game's time scale.
    world->time.timeScale = 2;
    // 1.1 s holds at least one whole 0.5 s period made only of 1/30 s frames, even if the first
    // still mixes in 60 fps frames.
    StepSeconds(1.1f, 1.0f / 30);
    EXPECT_EQ(text->text, "FPS:30");
}
