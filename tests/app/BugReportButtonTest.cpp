/*
 * Presses the report button in a one-button scene and checks its label, the path it keeps and the
 * number of clicks heard. SetUp provides the click sound and the scene, and each press is followed
 * by a Step before the results are read. The first press runs with no report handler set, the
 * second with one that returns a path.
 */
#include <gtest/gtest.h>

#include "../frame/GameFixture.h"
#include "platform/app/BugReportButton.h"
#include "platform/audio/AudioSubsystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace {

using engine::BugReportButton;

// The settings' SAVE BUG REPORT: the press sounds like the panel's other buttons, and the label
// says whether a report was kept.
struct BugReportButtonTest : game::testing::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        WriteAsset("sounds/ButtonClick.json", R"({"layers": [{"wave": "square", "freq": 880, "envelope": {"attack": 0.005, "decay": 0.05}}]})");
        ASSERT_TRUE(LoadScene("Settings", R"([{"name": "Report", "components": [{"type": "BugReportButton",
            "label": {"ref": "label"}}], "children": [{"name": "Label", "id": "label", "components": [{"type": "Text",
            "text": "SAVE BUG REPORT"}]}]}])"));
        Step();
    }
    // The count is a running total over the test, so it reads 1 after the first press and 2 after
    // the second.
    size_t Clicks() { return world->GetSubsystem<engine::AudioSubsystem>()->system().recorder()->Starts("ButtonClick").size(); }
    std::string Label() { return Find("Report/Label")->GetComponent<engine::Text>()->text; }
    BugReportButton* Button() { return Find("Report")->GetComponent<BugReportButton>(); }
};

TEST_F(BugReportButtonTest, EveryPressSoundsAndTheLabelSaysWhatCameOfIt) {
    Button()->Save();  // nothing records this run
    Step();
    EXPECT_EQ(Label(), "NOT RECORDED");
    EXPECT_EQ(Clicks(), 1u);

    engine::Services::Of(*world).app().SetBugReportHandler([] { return std::string("/tmp/report-1.fbrec"); });
    Button()->Save();
    Step();
    EXPECT_EQ(Label(), "REPORT SAVED");
    EXPECT_EQ(Button()->lastReport(), "/tmp/report-1.fbrec");
    EXPECT_EQ(Clicks(), 2u);
}

}  // namespace
